// The output spectrum for 128 bands against kissfft's bare transform of the same size.
#include <benchmark/benchmark.h>
#include <kiss_fftr.h>

#include <chrono>
#include <random>
#include <vector>

#include "runtime/audio/output_spectrum.h"
#include "support/allocation_counter.h"

namespace {

constexpr std::size_t kBands = 128;

template <class F>
double secondsPerCall(int calls, F&& f) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < calls; ++i) f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / calls;
}

// Reports the spectrum call's time, kissfft's bare transform of the same size, their ratio, and
// allocations per spectrum call once warmed up (planned on the first call).
void BM_Spectrum128VersusBareTransform(benchmark::State& state) {
    runtime::RecentSamples recent(16384);
    std::mt19937 random(3);
    std::uniform_real_distribution<float> noise(-1.0f, 1.0f);
    std::vector<float> stereo(2 * std::size_t{4096});
    for (float& s : stereo) s = noise(random);
    recent.write(stereo);
    runtime::OutputSpectrum spectrum(recent);
    std::vector<float> bands(kBands);
    spectrum.getOutputSpectrum(bands, 0, engine::FftWindow::Hamming);

    std::vector<float> in(2 * kBands);
    std::vector<kiss_fft_cpx> out(kBands + 1);
    kiss_fftr_cfg plan = kiss_fftr_alloc(2 * kBands, 0, nullptr, nullptr);
    for (std::size_t n = 0; n < 2 * kBands; ++n) in[n] = stereo[2 * n];

    constexpr int kCalls = 20000;
    double ours = 0, bare = 0;
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        const std::uint64_t before = bench_support::allocationCount();
        const double o = secondsPerCall(kCalls, [&] {
            spectrum.getOutputSpectrum(bands, 0, engine::FftWindow::Hamming);
            benchmark::DoNotOptimize(bands.data());
        });
        allocations += bench_support::allocationCount() - before;
        const double b = secondsPerCall(kCalls, [&] {
            kiss_fftr(plan, in.data(), out.data());
            benchmark::DoNotOptimize(out.data());
        });
        ours += o;
        bare += b;
        state.SetIterationTime(o * kCalls);
    }
    const auto runs = static_cast<double>(state.iterations());
    state.counters["spectrum_ns"] = ours / runs * 1e9;
    state.counters["spectrum_ns_reference"] = bare / runs * 1e9;  // the bare transform of the same size
    state.counters["allocs_per_call"] = static_cast<double>(allocations) / (runs * kCalls);
    if (allocations) state.SkipWithError("the spectrum call allocated");
    kiss_fftr_free(plan);
}
BENCHMARK(BM_Spectrum128VersusBareTransform)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
