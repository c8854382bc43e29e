// The call screen's widgets: the layout of a 200-widget scene with nothing changed (time and
// heap allocations per pass, which must be 0), and a frame of Webcam and Timer over it.
#include <benchmark/benchmark.h>

#include <string>

#include "call/classes.h"
#include "runtime/camera/synthetic_cameras.h"
#include "runtime/widgets/layout.h"
#include "support/allocation_counter.h"
#include "support/test_runtime.h"

namespace {

// 20 panels of 9 widgets each under a full-screen root, and the camera views: 200 RectTransforms.
std::string callScreenScene() {
    // Each panel is appended with a leading comma, because the finished string is spliced in
    // straight after the Screen object in Root's children.
    std::string panels;
    for (int p = 0; p < 20; ++p) {
        std::string children;
        for (int w = 0; w < 9; ++w) {
            // The kinds rotate by w % 3, so the nine widgets of a panel are three Images, three
            // Texts and three RawImages.
            const char* kind = w % 3 == 0 ? "Image" : w % 3 == 1 ? "Text" : "RawImage";
            // The comma goes before each child but the first, which keeps the JSON array valid.
            // Names run on across panels: widget 4 of panel 2 is W22 (2 * 9 + 4), so the last is
            // W179. Positions step by 10, from 0 to 80.
            children +=
                std::string(w ? "," : "") + R"({"name": "W)" + std::to_string(p * 9 + w) + R"(", "position": [)" +
                std::to_string(w * 10) +
                R"(, 0, 0], "components": [{"class": "RectTransform", "settings": {"size": [80, 40, 0]}}, {"class": ")" +
                kind + R"("}]})";
        }
        panels += R"(, {"name": "Panel)" + std::to_string(p) + R"(", "scale": [0.9, 0.9, 1], "components": [
            {"class": "RectTransform", "settings": {"anchorMin": [0, 0, 0], "anchorMax": [1, 0.05, 0], "size": [0, 0, 0]}},
            {"class": "AspectRatioFitter", "settings": {"aspectMode": "widthSetsHeight", "aspectRatio": 4}}],
            "children": [)" +
                  children + "]}";
    }
    const std::string full = R"({"anchorMin": [0, 0, 0], "anchorMax": [1, 1, 0], "size": [0, 0, 0]})";
    // The Webcam and Timer settings refer to other objects by name, so renaming Background, Popup
    // or Answered here means changing those settings too.
    return R"({"objects": [{"name": "Root", "components": [{"class": "RectTransform", "settings": )" + full +
           R"(}], "children": [
        {"name": "Background", "components": [{"class": "RectTransform", "settings": )" +
           full + R"(},
            {"class": "RawImage"}, {"class": "AspectRatioFitter", "settings": {"aspectMode": "coverParent"}}]},
        {"name": "Popup", "components": [{"class": "RectTransform", "settings": {"size": [300, 400, 0]}},
            {"class": "RawImage"}, {"class": "AspectRatioFitter", "settings": {"aspectMode": "fitInsideParent"}}]},
        {"name": "Answered"},
        {"name": "Clock", "components": [{"class": "RectTransform"}, {"class": "Text"},
            {"class": "Timer", "settings": {"CallAnsweredPanel": "Answered"}}]},
        {"name": "Screen", "components": [{"class": "RectTransform"}, {"class": "Webcam", "settings": {
            "background": "Background", "backgroundpopup": "Popup", "fit": "Background", "fitpopup": "Popup",
            "frontFacing": true, "Popup": "Popup"}}]})" +
           panels + "]}]}";
}

// Builds the loaded scene that both benchmarks start from; each constructs its own before its
// timed loop, so setup is not measured.
struct CallScreen {
    CallScreen() : rt(1.0f / 60.0f, smallScreen()) {
        // The classes, the scene and the cameras are all registered before loadScene, which needs
        // the class names in the JSON to be known.
        call::addClasses(rt.classes());
        rt.addScene("Call", callScreenScene());
        cameras.emplace(rt->runtimeLog());
        runtime::useCameras(rt.runtime(), *cameras);
        rt->runtimeLog().keepEntries(false);  // the timer logs every frame
        // Without this check a scene that failed to load would still yield plausible but
        // meaningless timings.
        if (!rt->loadScene("Call")) throw std::runtime_error("the bench scene does not load");
        // Running the scene and laying it out once here keeps first-time work out of the timed
        // loops.
        rt->run(3);
        layout.update(rt.runtime());
    }
    // A small screen keeps the synthetic camera's drawing out of the figures.
    static runtime::RuntimeSettings smallScreen() {
        runtime::RuntimeSettings settings;
        settings.screenWidth = 54, settings.screenHeight = 96;
        return settings;
    }
    testing_support::TestRuntime rt;
    // Optional so that it can be filled in the constructor body, once rt exists to supply its log.
    std::optional<runtime::SyntheticCameras> cameras;
    runtime::Layout layout;
};

void BM_Layout200Widgets(benchmark::State& state) {
    CallScreen screen;
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        // Nothing steps the runtime between passes, so every timed pass sees an unchanged scene.
        const std::uint64_t before = bench_support::allocationCount();
        screen.layout.update(screen.rt.runtime());
        allocations += bench_support::allocationCount() - before;
    }
    // An average over all passes: one allocation in 1000 passes shows as 0.001, not as 0.
    state.counters["allocs_per_pass"] = benchmark::Counter(static_cast<double>(allocations) / state.iterations());
}
BENCHMARK(BM_Layout200Widgets);

void BM_CallScreenFrameWithLayout(benchmark::State& state) {
    CallScreen screen;
    for (auto _ : state) {
        // The step comes first, so the layout pass works on what this frame's widgets have just
        // changed.
        screen.rt->step();
        screen.layout.update(screen.rt.runtime());
    }
}
BENCHMARK(BM_CallScreenFrameWithLayout);

}  // namespace

BENCHMARK_MAIN();
