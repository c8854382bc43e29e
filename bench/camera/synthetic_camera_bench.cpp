// Drawing one frame of the synthetic camera, upright and turned, and its heap allocations; the
// aim at the app's 540x960 is under 0.5 ms a frame.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "runtime/camera/synthetic_cameras.h"
#include "runtime/log.h"
#include "support/allocation_counter.h"

namespace {

void BM_SyntheticFrame(benchmark::State& state) {
    runtime::RuntimeLog log;
    runtime::SyntheticCameras cameras(log);
    cameras.setOrientation(state.range(2) != 0, static_cast<int>(state.range(2)));
    auto texture = cameras.open("Synthetic front", static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    texture->play();
    double now = 0.0;
    cameras.update(now);
    const std::uint64_t before = bench_support::allocationCount();
    for (auto _ : state) {
        now += 1.0 / 30.0;
        cameras.update(now);
        benchmark::DoNotOptimize(texture->pixels().data());
    }
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(bench_support::allocationCount() - before) / state.iterations());
}
BENCHMARK(BM_SyntheticFrame)
    ->ArgNames({"w", "h", "deg"})
    ->Args({540, 960, 0})
    ->Args({540, 960, 90})
    ->Args({1280, 720, 0})
    ->Args({1080, 1920, 90})
    ->Unit(benchmark::kMillisecond);

// The floor under a frame's cost: copying its bytes once.
void BM_SyntheticFrame_reference(benchmark::State& state) {
    const auto bytes = static_cast<std::size_t>(state.range(0) * state.range(1) * 4);
    std::vector<std::uint8_t> from(bytes, 1), to(bytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
    }
}
BENCHMARK(BM_SyntheticFrame_reference)
    ->ArgNames({"w", "h", "deg"})
    ->Args({540, 960, 0})
    ->Args({540, 960, 90})
    ->Args({1280, 720, 0})
    ->Args({1080, 1920, 90})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
