#include <numbers>
#include <vector>

#include "runtime/audio/real_fft.h"

namespace runtime {

namespace {

bool powerOfTwo(std::size_t n) { return n != 0 && (n & (n - 1)) == 0; }

}  // namespace

// Sums in double precision, so that the bins are those of the exact transform to float's precision.
struct RealFft::Plan {
    explicit Plan(std::size_t samples) : input(samples), output(samples / 2 + 1), work(samples), turns(samples) {
        for (std::size_t j = 0; j < samples; ++j)
            turns[j] = std::polar(1.0, -2.0 * std::numbers::pi * static_cast<double>(j) / static_cast<double>(samples));
        if (!powerOfTwo(samples)) return;
        std::size_t bits = 0;
        while ((std::size_t{1} << bits) < samples) ++bits;
        reversed.resize(samples);
        for (std::size_t i = 0; i < samples; ++i)
            for (std::size_t b = 0; b < bits; ++b) reversed[i] = (reversed[i] << 1) | ((i >> b) & 1);
    }

    // The iterative radix-2 transform of the samples in bit-reversed order.
    void radix2() {
        const std::size_t n = input.size();
        for (std::size_t i = 0; i < n; ++i) work[reversed[i]] = input[i];
        for (std::size_t half = 1; half < n; half *= 2) {
            const std::size_t stride = n / (2 * half);
            for (std::size_t start = 0; start < n; start += 2 * half)
                for (std::size_t j = 0; j < half; ++j) {
                    const std::complex<double> odd = turns[j * stride] * work[start + j + half];
                    work[start + j + half] = work[start + j] - odd;
                    work[start + j] += odd;
                }
        }
        for (std::size_t k = 0; k < output.size(); ++k) output[k] = std::complex<float>(work[k]);
    }

    // Any other size: each bin by the plain sum.
    void sum() {
        const std::size_t n = input.size();
        for (std::size_t k = 0; k < output.size(); ++k) {
            std::complex<double> bin = 0.0;
            for (std::size_t j = 0; j < n; ++j) bin += static_cast<double>(input[j]) * turns[j * k % n];
            output[k] = std::complex<float>(bin);
        }
    }

    std::vector<float> input;
    std::vector<std::complex<float>> output;
    std::vector<std::complex<double>> work;
    std::vector<std::complex<double>> turns;  // e^(-2πi j / n)
    std::vector<std::size_t> reversed;        // empty unless the size is a power of two
};

RealFft::RealFft(std::size_t samples) : plan_(std::make_unique<Plan>(samples)) {}
RealFft::~RealFft() = default;

std::span<float> RealFft::input() { return plan_->input; }

void RealFft::execute() {
    if (plan_->reversed.empty()) plan_->sum();
    else plan_->radix2();
}

std::span<const std::complex<float>> RealFft::output() const { return plan_->output; }

}  // namespace runtime
