// The desktop app's speed: from starting the process to its first rendered frame (headless),
// and a steady frame of the answered call screen at 540x960 with a 1280x720 camera turned a
// quarter (so the software renderer turns every camera frame while writing its texture), for
// the GL and the software renderer. Frame times are reported as median and 95th percentile.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "adsim/deployment_config.h"
#include "adsim/simulated_ads.h"
#include "app_classes/app_classes.h"
#include "host/desktop/desktop_ui.h"
#include "host/desktop/video.h"
#include "runtime/audio/audio_system.h"
#include "runtime/camera/synthetic_cameras.h"
#include "runtime/file_assets.h"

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
BENCHMARK(BM_StartToFirstFrameHeadless)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

// Cameras that deliver 1280x720 whatever size is asked for, reported as needing a quarter turn.
class LandscapeCameras final : public runtime::CameraBackend {
public:
    explicit LandscapeCameras(engine::Log& log) : cameras_(log) { cameras_.setOrientation(false, 90); }
    const std::vector<engine::CameraDevice>& devices() const override { return cameras_.devices(); }
    std::shared_ptr<engine::CameraTexture> open(std::string_view name, int, int) override {
        return cameras_.open(name, 1280, 720);
    }
    void update(double now) override { cameras_.update(now); }

private:
    runtime::SyntheticCameras cameras_;
};

void reportFrameTimes(benchmark::State& state, std::vector<double>& ms) {
    if (ms.empty()) return;
    double sum = 0.0;
    for (double t : ms) sum += t;
    state.counters["mean_ms"] = sum / static_cast<double>(ms.size());
    std::sort(ms.begin(), ms.end());
    // Camera frames come at 30 Hz, every other frame at 60: the times fall in two groups, so the
    // median may sit in either; the 95th percentile is the frame with the camera's work.
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p95_ms"] = ms[std::min(ms.size() - 1, ms.size() * 95 / 100)];
}

void BM_CallScreenFrame(benchmark::State& state, bool gl) {
    const std::filesystem::path assets = std::filesystem::path(FAKECALL_SOURCE_DIR) / "assets";
    std::unique_ptr<host::Video> video;
    try {
        video = std::make_unique<host::Video>(
            host::VideoSettings{.headless = true, .width = 540, .height = 960, .preferGl = gl, .requireGl = gl});
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    host::Canvas canvas(video->renderer());
    runtime::ClassTable classes;
    fakecall::addAppClasses(classes);
    runtime::FixedStepClock clock(1.0f / 60.0f);
    runtime::FileAssets files(48000);
    runtime::AudioSystem audio;
    runtime::RuntimeSettings settings;
    settings.assetsRoot = assets;
    settings.screenWidth = 540;
    settings.screenHeight = 960;
    std::unique_ptr<LandscapeCameras> cameras;
    std::unique_ptr<adsim::SimulatedAds> ads;
    runtime::Runtime app(classes, runtime::SceneList::load(assets / "scenes" / "scenes.json"), clock, settings);
    cameras = std::make_unique<LandscapeCameras>(app.log());
    app.setAssetLoader(&files);
    runtime::useCameras(app, *cameras);
    runtime::installAudio(app, audio);
    ads = std::make_unique<adsim::SimulatedAds>(
        app, adsim::AdNetworkSettings{},
        adsim::loadDeployment(std::filesystem::path(FAKECALL_SOURCE_DIR) / "config" / "deployment.json"));
    host::DesktopUi ui(app, canvas, video->kind());
    auto frame = [&] {
        app.step();
        ui.draw(video->viewport());
        video->present();
        ui.endFrame();
    };
    if (!app.loadScene("Call")) {
        state.SkipWithError("the call scene does not load");
        return;
    }
    frame();
    app.press("AnswerButton");
    for (int i = 0; i < 180; ++i) frame();  // past the reveal: every view shows

    std::vector<double> ms;
    ms.reserve(1 << 16);
    for (auto _ : state) {
        const auto start = Clock::now();
        frame();
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    reportFrameTimes(state, ms);
    state.SetLabel(gl ? "GL (offscreen EGL)" : "software");
    ads->waitUntilDelivered();
}
BENCHMARK_CAPTURE(BM_CallScreenFrame, Gl, true)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK_CAPTURE(BM_CallScreenFrame, Software, false)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
