// What a screen reader is told, asked for on every frame of the answered call (each camera frame
// is a visible change, though not of the scene's buttons and texts, so most frames need no new
// look): the frame alone as the reference, then the frame with the look, and the look's heap
// allocations, which must be 0.
#include <benchmark/benchmark.h>

#include "app_classes/app_classes.h"
#include "host/sdl_ui/accessible_scene.h"
#include "runtime/audio/audio_system.h"
#include "runtime/camera/synthetic_cameras.h"
#include "runtime/file_assets.h"
#include "support/allocation_counter.h"

namespace {

// The real call screen, answered and past the reveal, on a small screen (the synthetic camera's
// drawing stays out of the figures).
struct AnsweredCall {
    AnsweredCall() {
        fakecall::addAppClasses(classes);
        settings.assetsRoot = assets;
        settings.screenWidth = 108, settings.screenHeight = 192;
        app = std::make_unique<runtime::Runtime>(classes, runtime::SceneList::load(assets / "scenes" / "scenes.json"),
                                                 clock, settings);
        app->setAssetLoader(&files);
        runtime::useCameras(*app, cameras);
        runtime::installAudio(*app, audio);
        app->runtimeLog().keepEntries(false);  // the timer logs every second
        if (!app->loadScene("Call")) throw std::runtime_error("the call scene does not load");
        app->step();
        if (!app->press("AnswerButton")) throw std::runtime_error("no answer button");
        app->runFor(2.5);
    }
    const std::filesystem::path assets = std::filesystem::path(FAKECALL_SOURCE_DIR) / "assets";
    runtime::ClassTable classes;
    runtime::FixedStepClock clock{1.0f / 60.0f};
    runtime::FileAssets files{48000};
    runtime::AudioSystem audio;
    runtime::RuntimeLog cameraLog;
    runtime::SyntheticCameras cameras{cameraLog};
    runtime::RuntimeSettings settings;
    std::unique_ptr<runtime::Runtime> app;
};

void BM_AnsweredCallFrame(benchmark::State& state) {
    AnsweredCall call;
    for (auto _ : state) call.app->step();
}
BENCHMARK(BM_AnsweredCallFrame);

void BM_AnsweredCallFrameWithAccessibleLook(benchmark::State& state) {
    AnsweredCall call;
    host::AccessibleScene scene;
    scene.update(*call.app);
    std::uint64_t allocations = 0, looks = 0;
    for (auto _ : state) {
        call.app->step();
        const std::uint64_t before = bench_support::allocationCount();
        scene.update(*call.app);
        allocations += bench_support::allocationCount() - before;
        ++looks;
    }
    state.counters["allocs_per_look"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(looks));
}
BENCHMARK(BM_AnsweredCallFrameWithAccessibleLook);

}  // namespace

BENCHMARK_MAIN();
