// The output spectrum for 128 bands against FFTW's bare transform of the same size.
#include <benchmark/benchmark.h>
#include <fftw3.h>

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

// Reports the spectrum call's time, FFTW's bare execute on the same size, their ratio, and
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

    float* in = fftwf_alloc_real(2 * kBands);
    fftwf_complex* out = fftwf_alloc_complex(kBands + 1);
    // Planned as the runtime plans it: without SIMD codelets, so that every processor gets the same bits.
    fftwf_plan plan = fftwf_plan_dft_r2c_1d(2 * kBands, in, out, FFTW_ESTIMATE | FFTW_NO_SIMD);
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
            fftwf_execute(plan);
            benchmark::DoNotOptimize(out);
        });
        ours += o;
        bare += b;
        state.SetIterationTime(o * kCalls);
    }
    const auto runs = static_cast<double>(state.iterations());
    state.counters["spectrum_ns"] = ours / runs * 1e9;
    state.counters["spectrum_ns_reference"] = bare / runs * 1e9;  // FFTW's bare transform of the same size
    state.counters["allocs_per_call"] = static_cast<double>(allocations) / (runs * kCalls);
    if (allocations) state.SkipWithError("the spectrum call allocated");
    fftwf_destroy_plan(plan);
    fftwf_free(out);
    fftwf_free(in);
}
BENCHMARK(BM_Spectrum128VersusBareTransform)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
