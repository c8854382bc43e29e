// Drawing many small texts that are already set: the cost per text should not grow with how many
// a frame draws (each is found in the canvas's text cache by its hash).
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "host/desktop/video.h"
#include "host/sdl_ui/canvas.h"

namespace {

constexpr int kSide = 200;            // pixels of the software-rendered frame
constexpr int kReferenceTexts = 100;  // the per-text cost with few texts, the reference

// Nanoseconds per text of a frame that draws these texts, each a few pixels at its own place.
double frameNanosPerText(host::Canvas& canvas, const std::vector<std::string>& texts) {
    const auto start = std::chrono::steady_clock::now();
    canvas.begin(host::viewportOf(kSide, kSide), {0, 0, 0, 1});
    for (std::size_t i = 0; i < texts.size(); ++i)
        canvas.text(texts[i], {static_cast<float>(i % kSide), static_cast<float>(i / kSide % kSide), 20, 8},
                    {.size = 6.0f});
    canvas.end();
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() /
           static_cast<double>(texts.size());
}

std::vector<std::string> numbered(int count) {
    std::vector<std::string> texts;
    texts.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) texts.push_back(std::to_string(i));
    return texts;
}

void BM_CachedTexts(benchmark::State& state) {
    host::Video video(host::VideoSettings{.headless = true, .width = kSide, .height = kSide, .preferGl = false});
    host::Canvas many(video.renderer()), few(video.renderer());
    const auto texts = numbered(static_cast<int>(state.range(0))), reference = numbered(kReferenceTexts);
    frameNanosPerText(many, texts);  // sets them all once
    frameNanosPerText(few, reference);
    double nanos = 0.0, referenceNanos = 0.0;
    for (auto _ : state) {
        nanos += frameNanosPerText(many, texts);
        referenceNanos += frameNanosPerText(few, reference);
    }
    const auto frames = static_cast<double>(state.iterations());
    state.counters["ns_per_text"] = nanos / frames;
    state.counters["ns_per_text_reference"] = referenceNanos / frames;
}
BENCHMARK(BM_CachedTexts)->ArgName("texts")->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
