// The desktop app's speed: from starting the process to its first rendered frame (headless),
// and steady frames at 540x960 with the ads drawn over the app: the answered call screen with a
// 1280x720 camera turned a quarter (so the software renderer turns every camera frame while
// writing its texture) for the GL and the software renderer, and with the software renderer the
// incoming call (the caller's picture pulsing), the menu, and the call screen with a banner.
// Frame times are reported as median and 95th percentile, with the heap allocations per frame;
// a steady frame should make none.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "adsim/deployment_config.h"
#include "adsim/install_ads.h"
#include "adsim/simulated_ads.h"
#include "app_classes/app_classes.h"
#include "host/desktop/ad_overlay.h"
#include "host/desktop/desktop_ui.h"
#include "host/desktop/video.h"
#include "runtime/audio/audio_system.h"
#include "runtime/camera/synthetic_cameras.h"
#include "runtime/file_assets.h"
#include "support/allocation_counter.h"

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

// The desktop app as the program puts it together, at 540x960 with the ads drawn over it.
class SteadyApp {
public:
    explicit SteadyApp(bool gl)
        : video_(host::VideoSettings{.headless = true, .width = 540, .height = 960, .preferGl = gl, .requireGl = gl}),
          canvas_(video_.renderer()),
          clock_(1.0f / 60.0f),
          files_(48000),
          app_(classes(), runtime::SceneList::load(assets() / "scenes" / "scenes.json"), clock_, settings()) {
        cameras_ = std::make_unique<LandscapeCameras>(app_.log());
        app_.setAssetLoader(&files_);
        runtime::useCameras(app_, *cameras_);
        runtime::installAudio(app_, audio_);
        ads_ = std::make_unique<adsim::SimulatedAds>(
            app_, adsim::AdNetworkSettings{},
            adsim::loadDeployment(std::filesystem::path(FAKECALL_SOURCE_DIR) / "config" / "deployment.json"));
        adsim::installAds(app_, *ads_);
        ui_ = std::make_unique<host::DesktopUi>(app_, canvas_, video_.kind());
        overlay_ = std::make_unique<host::AdOverlay>(*ads_);
        ui_->addOverlay(*overlay_);
    }
    ~SteadyApp() { ads_->waitUntilDelivered(); }

    runtime::Runtime& runtime() { return app_; }
    bool load(benchmark::State& state, const char* scene) {
        if (app_.loadScene(scene)) return true;
        state.SkipWithError("a scene does not load");
        return false;
    }
    adsim::SimulatedAds& ads() { return *ads_; }
    void frame() {
        app_.step();
        ui_->draw(video_.viewport());
        video_.present();
        ui_->endFrame();
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) frame();
    }

private:
    static std::filesystem::path assets() { return std::filesystem::path(FAKECALL_SOURCE_DIR) / "assets"; }
    runtime::ClassTable& classes() {
        fakecall::addAppClasses(classes_);
        return classes_;
    }
    static runtime::RuntimeSettings settings() {
        runtime::RuntimeSettings s;
        s.assetsRoot = assets();
        s.screenWidth = 540;
        s.screenHeight = 960;
        return s;
    }

    host::Video video_;
    host::Canvas canvas_;
    runtime::ClassTable classes_;
    runtime::FixedStepClock clock_;
    runtime::FileAssets files_;
    runtime::AudioSystem audio_;
    // The cameras and the ads outlive the runtime: its scene objects use them while they go.
    std::unique_ptr<LandscapeCameras> cameras_;
    std::unique_ptr<adsim::SimulatedAds> ads_;
    runtime::Runtime app_;
    std::unique_ptr<host::DesktopUi> ui_;
    std::unique_ptr<host::AdOverlay> overlay_;
};

// Times each frame and counts the heap allocations the frames make (this program's own and the
// libraries' calls of operator new; SDL's and Mesa's malloc calls are not seen).
void measureFrames(benchmark::State& state, SteadyApp& app) {
    std::vector<double> ms;
    ms.reserve(1 << 16);
    const std::uint64_t allocationsBefore = bench_support::allocationCount();
    for (auto _ : state) {
        const auto start = Clock::now();
        app.frame();
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    const auto frames = static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench_support::allocationCount() - allocationsBefore) / frames;
    reportFrameTimes(state, ms);
}

std::unique_ptr<SteadyApp> makeApp(benchmark::State& state, bool gl) {
    try {
        return std::make_unique<SteadyApp>(gl);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return nullptr;
    }
}

// The call screen, answered, with every view shown.
void BM_CallScreenFrame(benchmark::State& state, bool gl) {
    auto app = makeApp(state, gl);
    if (!app) return;
    if (!app->load(state, "Call")) return;
    app->frame();
    app->runtime().press("AnswerButton");
    app->frames(180);  // past the reveal: every view shows
    measureFrames(state, *app);
    state.SetLabel(gl ? "GL (offscreen EGL)" : "software");
}
BENCHMARK_CAPTURE(BM_CallScreenFrame, Gl, true)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK_CAPTURE(BM_CallScreenFrame, Software, false)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// The incoming call, the caller's picture pulsing with the ringtone, the software renderer.
void BM_IncomingCallFrame(benchmark::State& state) {
    auto app = makeApp(state, false);
    if (!app || !app->load(state, "Call")) return;
    app->frames(120);
    measureFrames(state, *app);
}
BENCHMARK(BM_IncomingCallFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// The menu, the software renderer.
void BM_MenuFrame(benchmark::State& state) {
    auto app = makeApp(state, false);
    if (!app || !app->load(state, "Menu")) return;
    app->frames(120);
    measureFrames(state, *app);
}
BENCHMARK(BM_MenuFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// The answered call screen with the ad banner over it, the software renderer.
void BM_CallScreenWithBannerFrame(benchmark::State& state) {
    auto app = makeApp(state, false);
    if (!app || !app->load(state, "Call")) return;
    app->frame();
    app->runtime().press("AnswerButton");
    // As the ad manager shows it: bottom centre on grey, for a unit named as deployed.
    const std::string unit = "5d3c8e1f9a7b2c46";
    app->ads().firstSdk().createBanner(unit, ads::BannerPosition::BottomCentre);
    app->ads().firstSdk().setBannerBackgroundColor(unit, {0.5f, 0.5f, 0.5f, 1.0f});
    app->ads().firstSdk().showBanner(unit);
    app->frames(180);
    if (!app->ads().screen().banner) {
        state.SkipWithError("no banner shows");
        return;
    }
    measureFrames(state, *app);
}
BENCHMARK(BM_CallScreenWithBannerFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
