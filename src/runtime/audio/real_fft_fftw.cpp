#include <fftw3.h>

#include "runtime/audio/real_fft.h"

namespace runtime {

struct RealFft::Plan {
    explicit Plan(std::size_t samples)
        : samples(samples),
          input(fftwf_alloc_real(samples)),
          output(fftwf_alloc_complex(samples / 2 + 1)),
          // FFTW's SIMD codelets (those of x86-64) sum in another order than its scalar ones:
          // without them the spectrum is the same to the bit on every processor.
          plan(fftwf_plan_dft_r2c_1d(static_cast<int>(samples), input, output, FFTW_ESTIMATE | FFTW_NO_SIMD)) {}
    ~Plan() {
        fftwf_destroy_plan(plan);
        fftwf_free(output);
        fftwf_free(input);
    }
    Plan(const Plan&) = delete;
    Plan& operator=(const Plan&) = delete;

    std::size_t samples;
    float* input;
    fftwf_complex* output;  // laid out as std::complex<float>
    fftwf_plan plan;
};

RealFft::RealFft(std::size_t samples) : plan_(std::make_unique<Plan>(samples)) {}
RealFft::~RealFft() = default;

std::span<float> RealFft::input() { return {plan_->input, plan_->samples}; }

void RealFft::execute() { fftwf_execute(plan_->plan); }

std::span<const std::complex<float>> RealFft::output() const {
    return {reinterpret_cast<const std::complex<float>*>(plan_->output), plan_->samples / 2 + 1};
}

}  // namespace runtime
