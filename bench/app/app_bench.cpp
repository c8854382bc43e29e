// The desktop app's speed: from starting the process to its first rendered frame (headless),
// and steady frames of the program's own wiring (fakecall::AppFrames: the permission gate on the
// cameras, the ads drawn over the app) headless at 540x960 and 60 frames per second of app time:
// the menu, the incoming call (the caller's picture pulsing), the answered call (GL and the
// software renderer), the answered call with the ad banner, and the menu under an interstitial ad.
// Each reports the mean and 95th percentile frame time, the heap allocations per frame (a
// steady frame should make none) and the frames drawn per second of app time (only frames that
// look different are drawn): on the answered call its reference is the camera's frame rate.
// And the peak resident memory of a headless answered call of 60 s, against a bare SDL2 program
// showing the camera offscreen with the software renderer (bench/reference).
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "adsim/simulated_ads.h"
#include "app.h"
#include "platform/engine/camera.h"
#include "runtime/runtime.h"
#include "runtime/widgets/widgets.h"
#include "support/allocation_counter.h"
#include "support/brief_run.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// fakecall --headless --seconds 0 renders one frame and exits: an upper bound of start to first frame.
void BM_StartToFirstFrameHeadless(benchmark::State& state) {
    char* argv[] = {const_cast<char*>(FAKECALL_BINARY), const_cast<char*>("--headless"), const_cast<char*>("--seconds"),
                    const_cast<char*>("0"), nullptr};
    for (auto _ : state) {
        pid_t pid = 0;
        if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv, environ) != 0) {
            state.SkipWithError("cannot start fakecall");
            return;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("fakecall failed");
            return;
        }
    }
}
BENCHMARK(BM_StartToFirstFrameHeadless)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(bench_support::benchIterations(20));

// Runs a program to its end; its peak resident memory in megabytes, or 0 when it failed.
double peakMegabytesOfRun(std::vector<std::string> argv, const char* extraEnvironment) {
    std::vector<char*> args, env;
    for (std::string& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    if (extraEnvironment) env.push_back(const_cast<char*>(extraEnvironment));
    for (char** e = environ; *e; ++e) env.push_back(*e);
    env.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, args[0], nullptr, nullptr, args.data(), env.data()) != 0) return 0.0;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return 0.0;
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_PeakMemoryHeadlessCall(benchmark::State& state) {
    const auto script = std::filesystem::temp_directory_path() / ("fakecall-app-bench-" + std::to_string(getpid()));
    std::ofstream(script) << "0.2 key Return\n0.4 press StartCall\n0.8 press AnswerButton\n";
    for (auto _ : state) {
        const double peak = peakMegabytesOfRun(
            {FAKECALL_BINARY, "--headless", "--camera", "synthetic", "--script", script.string(), "--seconds", "60"},
            nullptr);
        const double reference =
            peakMegabytesOfRun({FAKECALL_SDL_REFERENCE, "camera", "2", "software"}, "SDL_VIDEODRIVER=offscreen");
        if (peak == 0.0 || reference == 0.0) state.SkipWithError("a program failed");
        state.counters["peak_mb"] = peak;
        state.counters["peak_mb_reference"] = reference;
    }
    std::filesystem::remove(script);
}
BENCHMARK(BM_PeakMemoryHeadlessCall)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

void reportFrameTimes(benchmark::State& state, std::vector<double>& ms) {
    if (ms.empty()) return;
    double sum = 0.0;
    for (double t : ms) sum += t;
    state.counters["mean_ms"] = sum / static_cast<double>(ms.size());
    std::sort(ms.begin(), ms.end());
    state.counters["p95_ms"] = ms[std::min(ms.size() - 1, ms.size() * 95 / 100)];
}

// The frames of the camera shown on the screen so far; 0 without one.
std::uint64_t cameraFrames(runtime::Runtime& rt) {
    std::uint64_t frames = 0;
    rt.world().forEachObject([&](runtime::ObjectNode& node) {
        if (const auto* raw = node.getComponent<runtime::RuntimeRawImage>())
            if (const auto* camera = dynamic_cast<const engine::CameraTexture*>(raw->texture().get()))
                frames = std::max(frames, camera->frameCount());
    });
    return frames;
}

// The program headless at 540x960, 60 frames a second of app time, with the synthetic camera.
std::unique_ptr<fakecall::AppFrames> startApp(benchmark::State& state, const char* scene, bool gl,
                                              std::ostringstream& err) {
    fakecall::Options o;
    o.assets = std::filesystem::path(FAKECALL_SOURCE_DIR) / "assets";
    o.config = std::filesystem::path(FAKECALL_SOURCE_DIR) / "config";
    o.scene = scene;
    o.headless = true;
    o.camera = "synthetic";
    o.seconds = 1e9;  // until the benchmark stops
    o.renderer = gl ? fakecall::RendererChoice::Gl : fakecall::RendererChoice::Software;
    try {
        auto app = std::make_unique<fakecall::AppFrames>(o, err);
        if (app->start()) return app;
        state.SkipWithError(("the scene does not start: " + err.str()).c_str());
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
    return nullptr;
}

void frames(fakecall::AppFrames& app, int count) {
    for (int i = 0; i < count; ++i) app.frame();
}

// Times each frame and counts the heap allocations the frames make.
void measureFrames(benchmark::State& state, fakecall::AppFrames& app) {
    std::vector<double> ms;
    ms.reserve(1 << 16);
    runtime::Runtime& rt = app.runtime();
    const std::uint64_t presentsBefore = app.presents(), cameraBefore = cameraFrames(rt);
    const double appSecondsBefore = rt.time().now();
    const std::uint64_t allocationsBefore = bench_support::allocationCount();
    for (auto _ : state) {
        const auto start = Clock::now();
        app.frame();
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    const auto count = static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench_support::allocationCount() - allocationsBefore) / count;
    const double appSeconds = rt.time().now() - appSecondsBefore;
    state.counters["draws_per_second"] = static_cast<double>(app.presents() - presentsBefore) / appSeconds;
    if (const std::uint64_t camera = cameraFrames(rt) - cameraBefore)
        state.counters["draws_per_second_reference"] = static_cast<double>(camera) / appSeconds;  // the camera's rate
    reportFrameTimes(state, ms);
}

// The call screen, answered, with every view shown.
void BM_CallScreenFrame(benchmark::State& state, bool gl) {
    std::ostringstream err;
    auto app = startApp(state, "Call", gl, err);
    if (!app) return;
    app->frame();
    app->runtime().press("AnswerButton");
    frames(*app, 180);  // past the reveal: every view shows
    measureFrames(state, *app);
    state.SetLabel(gl ? "GL (offscreen EGL)" : "software");
}
BENCHMARK_CAPTURE(BM_CallScreenFrame, Gl, true)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(bench_support::benchSeconds(2.0));
BENCHMARK_CAPTURE(BM_CallScreenFrame, Software, false)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(bench_support::benchSeconds(2.0));

// The incoming call, the caller's picture pulsing with the ringtone.
void BM_IncomingCallFrame(benchmark::State& state) {
    std::ostringstream err;
    auto app = startApp(state, "Call", false, err);
    if (!app) return;
    frames(*app, 120);
    measureFrames(state, *app);
}
BENCHMARK(BM_IncomingCallFrame)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(bench_support::benchSeconds(2.0));

// The menu, where nothing moves.
void BM_MenuFrame(benchmark::State& state) {
    std::ostringstream err;
    auto app = startApp(state, "Menu", false, err);
    if (!app) return;
    frames(*app, 120);
    measureFrames(state, *app);
}
BENCHMARK(BM_MenuFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(bench_support::benchSeconds(2.0));

// The black screen of a call that rings later (at 23:59, hours of app time away), beside the
// idle menu under it: the wait should cost what the menu does, and draw nothing.
void waitingOrMenuFrames(benchmark::State& state, bool waiting) {
    std::ostringstream err;
    auto app = startApp(state, "Menu", false, err);
    if (!app) return;
    if (waiting) {
        runtime::Runtime& rt = app->runtime();
        bool pressed = rt.press("CallLater");
        for (int i = 0; i < 200; ++i) pressed = pressed && rt.press("ClockTimeLater");
        if (!pressed || !rt.press("CallAtClockTime")) return state.SkipWithError("no choice of when the call rings");
    }
    frames(*app, 120);
    measureFrames(state, *app);
}
void BM_WaitingScreenFrame(benchmark::State& state) { waitingOrMenuFrames(state, true); }
void BM_WaitingScreenFrame_reference(benchmark::State& state) { waitingOrMenuFrames(state, false); }
BENCHMARK(BM_WaitingScreenFrame)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(bench_support::benchSeconds(2.0));
BENCHMARK(BM_WaitingScreenFrame_reference)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(bench_support::benchSeconds(2.0));

// The answered call screen with the ad banner over it.
void BM_CallScreenWithBannerFrame(benchmark::State& state) {
    std::ostringstream err;
    auto app = startApp(state, "Call", false, err);
    if (!app) return;
    app->frame();
    app->runtime().press("AnswerButton");
    // As the ad manager shows it: bottom centre on grey, for a unit named as deployed.
    const std::string unit = "5d3c8e1f9a7b2c46";
    app->ads().firstSdk().createBanner(unit, ads::BannerPosition::BottomCentre);
    app->ads().firstSdk().setBannerBackgroundColor(unit, {0.5f, 0.5f, 0.5f, 1.0f});
    app->ads().firstSdk().showBanner(unit);
    frames(*app, 180);
    if (!app->ads().screen().banner) {
        state.SkipWithError("no banner shows");
        return;
    }
    measureFrames(state, *app);
}
BENCHMARK(BM_CallScreenWithBannerFrame)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(bench_support::benchSeconds(2.0));

// The menu under an interstitial ad as its button shows it.
void BM_InterstitialAdFrame(benchmark::State& state) {
    std::ostringstream err;
    auto app = startApp(state, "Menu", false, err);
    if (!app) return;
    frames(*app, 300);  // the ad manager's ads have loaded
    app->runtime().press("InterstitialButton");
    frames(*app, 10);
    if (!app->ads().screen().fullScreen) {
        state.SkipWithError("no interstitial shows");
        return;
    }
    measureFrames(state, *app);
}
BENCHMARK(BM_InterstitialAdFrame)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(bench_support::benchSeconds(2.0));

}  // namespace

BENCHMARK_MAIN();
