// The mixer with 16 looping sources: the share of one core that real time at 48 kHz takes.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "runtime/audio/mixer.h"
#include "support/allocation_counter.h"

namespace {

constexpr int kRate = 48000;
constexpr std::size_t kBlock = 512;  // frames per device callback

void BM_Mixer16SourcesOneSecond(benchmark::State& state) {
    runtime::RecentSamples recent(kRate);
    runtime::Mixer mixer(kRate, recent);
    for (int s = 0; s < 16; ++s) {
        std::vector<float> stereo(2 * static_cast<std::size_t>(kRate + 97 * s));  // lengths differ: loops wrap apart
        for (std::size_t n = 0; n < stereo.size(); ++n) stereo[n] = std::sin(0.01f * static_cast<float>(n * (s + 1)));
        mixer.start(std::make_shared<runtime::SoundClip>("tone", kRate, std::move(stereo)), 0.05f, true);
    }
    std::vector<float> block(2 * kBlock);
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        const std::uint64_t before = bench_support::allocationCount();
        for (std::size_t done = 0; done < kRate; done += kBlock) {
            mixer.mix(block);
            benchmark::DoNotOptimize(block.data());
        }
        allocations += bench_support::allocationCount() - before;
    }
    state.counters["allocs"] = static_cast<double>(allocations);
    // Seconds of work per second of sound, as a share of one core.
    state.counters["core_share"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    if (allocations) state.SkipWithError("mixing allocated");
}
BENCHMARK(BM_Mixer16SourcesOneSecond)->Unit(benchmark::kMillisecond);

}  // namespace
