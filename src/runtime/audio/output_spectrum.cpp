/*
 * Measures how strong each frequency band is in the mixer's newest output. A request for some
 * number of bands uses a transform of twice as many samples: the newest samples are copied into
 * its input, multiplied by a window, transformed and reduced to magnitudes. Transforms and windows
 * are made on first use and kept as long as the object, and calls for one size share the same
 * buffers.
 */
#include "runtime/audio/output_spectrum.h"

#include <fmt/format.h>

#include <cmath>
#include <numbers>
#include <stdexcept>

#include "runtime/audio/real_fft.h"

namespace runtime {

float windowValue(engine::FftWindow kind, std::size_t n, std::size_t m) {
    // Divides by m, not m - 1, so the window is periodic: Hann over 4 samples gives 0, 0.5, 1,
    // 0.5.
    const double x = 2.0 * std::numbers::pi * static_cast<double>(n) / static_cast<double>(m);
    switch (kind) {
        case engine::FftWindow::Rectangular: return 1.0f;
        case engine::FftWindow::Triangle:
            return static_cast<float>(1.0 - std::abs(2.0 * static_cast<double>(n) / static_cast<double>(m) - 1.0));
        case engine::FftWindow::Hamming: return static_cast<float>(0.54 - 0.46 * std::cos(x));
        case engine::FftWindow::Hann: return static_cast<float>(0.5 - 0.5 * std::cos(x));
        case engine::FftWindow::Blackman: return static_cast<float>(0.42 - 0.5 * std::cos(x) + 0.08 * std::cos(2 * x));
        case engine::FftWindow::BlackmanHarris:
            return static_cast<float>(0.35875 - 0.48829 * std::cos(x) + 0.14128 * std::cos(2 * x) -
                                      0.01168 * std::cos(3 * x));
    }
    return 1.0f;
}

namespace {
constexpr std::size_t kWindowKinds = 6;
}  // namespace

// One transform size: the transform, and each window scaled by 1 / Σw.
struct OutputSpectrum::Transform {
    // The transform is built from the member samples, which must therefore stay declared before
    // fft.
    explicit Transform(std::size_t bandCount) : bands(bandCount), samples(2 * bandCount), fft(samples) {}

    const std::vector<float>& scaledWindow(engine::FftWindow kind) {
        std::vector<float>& w = windows[static_cast<std::size_t>(kind)];
        if (w.empty()) {
            w.resize(samples);
            double sum = 0.0;
            for (std::size_t n = 0; n < samples; ++n) sum += windowValue(kind, n, samples);
            // With weights that sum to 1, a constant input of 1 gives 1 in band 0 whatever the
            // size or window. The Hann values above become 0, 0.25, 0.5, 0.25.
            for (std::size_t n = 0; n < samples; ++n) w[n] = static_cast<float>(windowValue(kind, n, samples) / sum);
        }
        return w;
    }

    std::size_t bands;
    std::size_t samples;
    RealFft fft;
    std::array<std::vector<float>, kWindowKinds> windows;
};

OutputSpectrum::OutputSpectrum(RecentSamples& output) : output_(output) {}
OutputSpectrum::~OutputSpectrum() = default;

OutputSpectrum::Transform& OutputSpectrum::transformFor(std::size_t bands) {
    for (auto& t : transforms_)
        if (t->bands == bands) return *t;
    // Held by pointer, so references to earlier transforms survive the vector's growth.
    return *transforms_.emplace_back(std::make_unique<Transform>(bands));
}

void OutputSpectrum::getOutputSpectrum(std::span<float> bands, int channel, engine::FftWindow window) {
    if (channel != 0 && channel != 1)
        throw std::invalid_argument(fmt::format("output spectrum: no channel {} (0 is left, 1 right)", channel));
    if (bands.empty()) return;
    // Each band takes two samples: 16384 kept frames allow 8192 bands at most.
    if (2 * bands.size() > output_.capacity())
        throw std::invalid_argument(fmt::format("output spectrum: {} bands need more than the {} samples kept",
                                                bands.size(), output_.capacity()));
    Transform& t = transformFor(bands.size());
    const std::vector<float>& w = t.scaledWindow(window);
    const std::span<float> input = t.fft.input();
    output_.latest(channel, input);
    for (std::size_t n = 0; n < t.samples; ++n) input[n] *= w[n];
    t.fft.execute();
    const std::span<const std::complex<float>> output = t.fft.output();
    // The transform yields one bin more than there are bands; the last, at half the sample rate,
    // is left out. Band k lies at k * rate / samples, so 512 bands at 48000 Hz are 46.875 Hz
    // apart.
    for (std::size_t k = 0; k < t.bands; ++k) {
        const float re = output[k].real(), im = output[k].imag();
        bands[k] = std::sqrt(re * re + im * im);
    }
}

}  // namespace runtime
