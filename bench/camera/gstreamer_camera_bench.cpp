// The GStreamer camera path at 1280x720 on the test pattern, a live 30 frames per second:
//   - CPU per frame of our texture path next to a bare videoconvert pipeline, in the same run;
//   - latency from a frame's time stamp to the texture, with the frame loop polling at 60 Hz.
// Our path keeps the converted frame mapped in place; copies_after_conversion counts the frames
// it copied after all (rows repacked), per frame.
#include <benchmark/benchmark.h>
#include <gst/gst.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>
#include <thread>
#include <vector>

#include "host/desktop/gstreamer_cameras.h"
#include "runtime/log.h"

namespace {

constexpr int kFrames = 60;
constexpr const char* kBarePipeline =
    "videotestsrc is-live=true ! video/x-raw,format=YUY2,width=1280,height=720 ! videoconvert ! "
    "video/x-raw,format=RGBA ! fakesink name=sink sync=false signal-handoffs=true";

double processCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Runs the frame loop at 60 Hz until `frames` new camera frames have arrived, calling
// onFrame after each; the wait for the first frame is not counted.
template <class OnFrame>
void pollAt60Hz(host::GStreamerCameras& cameras, const engine::CameraTexture& texture, int frames, OnFrame onFrame) {
    while (texture.frameCount() == 0) {
        cameras.update(0.0);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const std::uint64_t end = texture.frameCount() + static_cast<std::uint64_t>(frames);
    std::uint64_t seen = texture.frameCount();
    auto next = std::chrono::steady_clock::now();
    while (seen < end) {
        next += std::chrono::microseconds(16667);
        std::this_thread::sleep_until(next);
        cameras.update(0.0);
        if (texture.frameCount() == seen) continue;
        seen = texture.frameCount();
        onFrame();
    }
}

struct OurPath {
    double cpuPerFrame = 0.0;     // seconds
    double copiesPerFrame = 0.0;  // copies of a frame's pixels after the conversion
};

OurPath ourPath(host::GStreamerCameras& cameras) {
    auto texture =
        std::static_pointer_cast<host::GStreamerCameraTexture>(cameras.open(host::kTestCameraDevice, 1280, 720));
    texture->play();
    double start = 0.0;
    std::uint64_t framesBefore = 0, copiesBefore = 0;
    pollAt60Hz(cameras, *texture, 1, [&] {
        start = processCpuSeconds();
        framesBefore = texture->frameCount(), copiesBefore = texture->copiedFrames();
    });
    pollAt60Hz(cameras, *texture, kFrames, [] {});
    const auto frames = static_cast<double>(texture->frameCount() - framesBefore);
    return {(processCpuSeconds() - start) / kFrames,
            static_cast<double>(texture->copiedFrames() - copiesBefore) / frames};
}

void countFrame(GstElement*, GstBuffer*, GstPad*, gpointer frames) { ++*static_cast<std::atomic<int>*>(frames); }

double bareCpuPerFrame() {
    GstElement* pipeline = gst_parse_launch(kBarePipeline, nullptr);
    GstElement* sink = gst_bin_get_by_name(GST_BIN(pipeline), "sink");
    std::atomic<int> frames{0};
    g_signal_connect(sink, "handoff", G_CALLBACK(countFrame), &frames);
    gst_element_set_state(pipeline, GST_STATE_PLAYING);
    while (frames == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    const int first = frames;
    const double start = processCpuSeconds();
    while (frames < first + kFrames) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    const double perFrame = (processCpuSeconds() - start) / (frames - first);
    gst_element_set_state(pipeline, GST_STATE_NULL);
    gst_object_unref(sink);
    gst_object_unref(pipeline);
    return perFrame;
}

void BM_CameraPathVersusBareVideoconvert(benchmark::State& state) {
    runtime::RuntimeLog log;
    host::GStreamerCameras cameras(log);
    for (auto _ : state) {
        const double bare = bareCpuPerFrame();
        const OurPath ours = ourPath(cameras);
        state.counters["cpu_ms_per_frame"] = ours.cpuPerFrame * 1e3;
        state.counters["cpu_ms_per_frame_reference"] = bare * 1e3;        // a bare videoconvert pipeline
        state.counters["copies_after_conversion"] = ours.copiesPerFrame;  // per frame, counted by the texture
    }
}
BENCHMARK(BM_CameraPathVersusBareVideoconvert)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CameraToTextureLatency(benchmark::State& state) {
    runtime::RuntimeLog log;
    host::GStreamerCameras cameras(log);
    for (auto _ : state) {
        auto texture =
            std::static_pointer_cast<host::GStreamerCameraTexture>(cameras.open(host::kTestCameraDevice, 1280, 720));
        texture->play();
        std::vector<double> latencies;
        pollAt60Hz(cameras, *texture, kFrames, [&] { latencies.push_back(texture->latestFrameLatency()); });
        std::sort(latencies.begin(), latencies.end());
        state.counters["median_ms"] = latencies[latencies.size() / 2] * 1e3;
        state.counters["max_ms"] = latencies.back() * 1e3;
        state.counters["budget_ms"] = (1.0 / 30.0 + 0.010) * 1e3;  // one camera frame plus 10 ms
    }
}
BENCHMARK(BM_CameraToTextureLatency)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
