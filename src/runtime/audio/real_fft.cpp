/*
 * Runs kissfft's real transform over buffers the plan owns. The spans from input() and output()
 * view those buffers, so they last as long as the object, and each execute() replaces the bins.
 */
#include <kiss_fftr.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "runtime/audio/real_fft.h"

namespace runtime {

struct RealFft::Plan {
    explicit Plan(std::size_t samples)
        : input(samples),
          output(samples / 2 + 1),
          config(kiss_fftr_alloc(static_cast<int>(samples), 0, nullptr, nullptr)) {
        // A throw here skips the destructor, but there is no config to free yet.
        if (!config)
            throw std::invalid_argument("no real transform of " + std::to_string(samples) +
                                        " samples (an even number)");
    }
    ~Plan() { kiss_fftr_free(config); }
    // A copy would free the same config twice.
    Plan(const Plan&) = delete;
    Plan& operator=(const Plan&) = delete;

    std::vector<float> input;
    std::vector<std::complex<float>> output;  // laid out as kiss_fft_cpx
    kiss_fftr_cfg config;
};

RealFft::RealFft(std::size_t samples) : plan_(std::make_unique<Plan>(samples)) {}
RealFft::~RealFft() = default;

std::span<float> RealFft::input() { return plan_->input; }

void RealFft::execute() {
    kiss_fftr(plan_->config, plan_->input.data(), reinterpret_cast<kiss_fft_cpx*>(plan_->output.data()));
}

std::span<const std::complex<float>> RealFft::output() const { return plan_->output; }

}  // namespace runtime
