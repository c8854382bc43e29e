// 10,000 pulsing objects, half colour and half scale, one frame at a time: frames with a beat,
// frames in a pulse (every object's routine steps) and resting frames (every object eases).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "audio_visuals/audio_sync_color.h"
#include "audio_visuals/audio_sync_scale.h"
#include "audio_visuals/classes.h"
#include "support/allocation_counter.h"
#include "support/test_runtime.h"

namespace {

constexpr int kObjects = 10000;

// Band 0 as the benchmark sets it.
struct Level final : engine::AudioListener {
    void getOutputSpectrum(std::span<float> bands, int, engine::FftWindow) override {
        std::fill(bands.begin(), bands.end(), 0.0f);
        bands[0] = band0;
    }
    float band0 = 0.0f;
};

template <class C>
C& add(runtime::Runtime& rt, engine::ObjectRef object, const char* cls) {
    auto& c = static_cast<C&>(*rt.addComponent(object, cls));
    c.bias = 25.0f;
    c.timeStep = 0.5f;
    c.timeToBeat = 0.3f;
    c.restSmoothTime = 5.0f;
    return c;
}

// One cycle of 40 frames at 60 per second: a beat, the pulse (19 frames to its end), then rest;
// the level rises and falls alternately so every cycle begins with a beat. Reports the time and
// the allocations of each kind of frame.
void BM_TenThousandPulsingObjects(benchmark::State& state) {
    Level level;
    testing_support::TestRuntime rt(1.0f / 60.0f);
    audio_visuals::addClasses(rt.classes());
    rt->provide<engine::AudioListener>(level);
    rt->addComponent(rt->objects().create(), "AudioSpectrum");
    for (int i = 0; i < kObjects; ++i) {
        engine::ObjectRef object = rt->objects().create();
        if (i % 2 == 0) {
            rt->addComponent(object, "Image");
            auto& color = add<audio_visuals::AudioSyncColor>(rt.runtime(), object, "AudioSyncColor");
            color.beatColors = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
            color.restColor = {1, 1, 1, 1};
        } else {
            auto& scale = add<audio_visuals::AudioSyncScale>(rt.runtime(), object, "AudioSyncScale");
            scale.beatScale = {1.5f, 1.5f, 1.5f};
            scale.restScale = {1, 1, 1};
        }
    }
    rt->runtimeLog().keepEntries(false);
    rt->run(40);  // first frames, and enough time on every timer
    bool high = false;
    // One cycle before measuring: the routines' frame pool grows to its peak once.
    for (int f = 0; f < 40; ++f) {
        if (f == 0) high = !high;
        level.band0 = high ? 0.5f : 0.0f;
        rt->step();
    }

    struct Kind {
        double seconds = 0;
        std::uint64_t frames = 0, allocations = 0;
    } beat, pulse, rest;
    for (auto _ : state) {
        for (int f = 0; f < 40; ++f) {
            if (f == 0) high = !high;
            level.band0 = high ? 0.5f : 0.0f;
            Kind& kind = f == 0 ? beat : rt->runningRoutines() > 0 ? pulse : rest;
            const std::uint64_t before = bench_support::allocationCount();
            const auto start = std::chrono::steady_clock::now();
            rt->step();
            kind.seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            kind.allocations += bench_support::allocationCount() - before;
            ++kind.frames;
        }
    }
    const auto perFrame = [](const Kind& k) {
        return k.frames ? k.seconds / static_cast<double>(k.frames) * 1e3 : 0.0;
    };
    const auto allocsPerFrame = [](const Kind& k) {
        return k.frames ? static_cast<double>(k.allocations) / static_cast<double>(k.frames) : 0.0;
    };
    state.counters["beat_ms"] = perFrame(beat);
    state.counters["pulse_ms"] = perFrame(pulse);
    state.counters["rest_ms"] = perFrame(rest);
    state.counters["beat_allocs"] = allocsPerFrame(beat);
    state.counters["pulse_allocs"] = allocsPerFrame(pulse);
    state.counters["rest_allocs"] = allocsPerFrame(rest);
    state.counters["pulse_frames"] = static_cast<double>(pulse.frames) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_TenThousandPulsingObjects)->Unit(benchmark::kMillisecond);

}  // namespace
