// Drawing one frame of the synthetic camera, upright and turned, and its heap allocations.
#include <benchmark/benchmark.h>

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
    ->Args({1280, 720, 0})
    ->Args({1080, 1920, 90})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
