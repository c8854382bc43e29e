// The listener's output spectrum: its scaling on synthetic sines, the channel and window asked
// for, and the same magnitudes as an independent numpy computation on the samples of a clip.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "runtime/audio/audio_test_support.h"
#include "runtime/audio/mixer.h"
#include "runtime/audio/output_spectrum.h"
#include "runtime/audio/sound_clip.h"

namespace {

using engine::FftWindow;
using testing_support::sine;
using testing_support::synthesize;

constexpr int kRate = 48000;
constexpr std::size_t kBands = 128;
constexpr std::size_t kSamples = 2 * kBands;

struct WindowCase {
    FftWindow kind;
    const char* name;
};
const WindowCase kWindows[] = {{FftWindow::Rectangular, "rectangular"}, {FftWindow::Triangle, "triangle"},
                               {FftWindow::Hamming, "hamming"},         {FftWindow::Hann, "hann"},
                               {FftWindow::Blackman, "blackman"},       {FftWindow::BlackmanHarris, "blackmanharris"}};

// The output ring holding left and right as given (the latest frames last).
struct Output {
    Output(const std::vector<float>& left, const std::vector<float>& right) {
        std::vector<float> stereo;
        for (std::size_t n = 0; n < left.size(); ++n) stereo.insert(stereo.end(), {left[n], right[n]});
        recent.write(stereo);
    }
    std::vector<float> bands(int channel, FftWindow window, std::size_t count = kBands) {
        std::vector<float> out(count);
        spectrum.getOutputSpectrum(out, channel, window);
        return out;
    }
    runtime::RecentSamples recent{4096};
    runtime::OutputSpectrum spectrum{recent};
};

double bandHz(double k) { return k * kRate / kSamples; }

TEST(OutputSpectrum, AFullScaleSineReadsOneHalfInItsBandAndALevelReadsItselfInBandZero) {
    const auto tone = synthesize(kRate, 1000, [](double t) { return sine(1.0, bandHz(32), t); });
    const auto level = synthesize(kRate, 1000, [](double) { return -0.25f; });
    Output out(tone, level);
    for (const WindowCase& w : kWindows) {
        const auto left = out.bands(0, w.kind);
        EXPECT_NEAR(left[32], 0.5f, 1e-5f) << w.name;
        EXPECT_NEAR(left[0], 0.0f, 1e-5f) << w.name;
        const auto right = out.bands(1, w.kind);
        EXPECT_NEAR(right[0], 0.25f, 1e-6f) << w.name;
        EXPECT_NEAR(right[32], 0.0f, 1e-6f) << w.name;
    }
}

TEST(OutputSpectrum, TheWindowDecidesHowFarAnOffBandSineLeaks) {
    // Half-way between bands 20 and 21: the rectangular window leaks far, Blackman-Harris barely.
    const auto tone = synthesize(kRate, 1000, [](double t) { return sine(1.0, bandHz(20.5), t); });
    Output out(tone, tone);
    const float rectangular = out.bands(0, FftWindow::Rectangular)[60];
    const float harris = out.bands(0, FftWindow::BlackmanHarris)[60];
    EXPECT_GT(rectangular, 1e-3f);
    EXPECT_LT(harris, 1e-5f);
}

TEST(OutputSpectrum, SilenceBeforeTheOutputStartedAndRefusedRequests) {
    Output out({}, {});
    for (float b : out.bands(0, FftWindow::Hamming)) EXPECT_EQ(b, 0.0f);
    std::vector<float> bands(kBands);
    EXPECT_THROW(out.spectrum.getOutputSpectrum(bands, 2, FftWindow::Hann), std::invalid_argument);
    EXPECT_THROW(out.spectrum.getOutputSpectrum(bands, -1, FftWindow::Hann), std::invalid_argument);
    std::vector<float> tooMany(4096);
    EXPECT_THROW(out.spectrum.getOutputSpectrum(tooMany, 0, FftWindow::Hann), std::invalid_argument);
}

bool numpyAvailable() {
    return std::filesystem::exists("/usr/bin/python3") &&
           std::system("/usr/bin/python3 -c 'import numpy' > /dev/null 2>&1") == 0;
}

TEST(OutputSpectrum, MatchesNumpyOnTheMixOfALoadedClip) {
    if (!numpyAvailable()) GTEST_SKIP() << "/usr/bin/python3 with numpy is not installed (package python3-numpy)";
    const auto dir = std::filesystem::temp_directory_path() / ("fakecall-spectrum-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // A clip at another rate, so it is resampled at load: chords over noise and a decaying thump.
    // 24-bit WAV, which every build reads (the web build's libsndfile has no FLAC or Ogg).
    std::srand(7);
    const auto music = synthesize(44100, 44100 / 4, [](double t) {
        const double noise = (std::rand() / static_cast<double>(RAND_MAX) - 0.5) * 0.1;
        return static_cast<float>(sine(0.3, 220, t) + sine(0.2, 330, t) + sine(0.1, 1875.5, t) + noise +
                                  0.4 * std::exp(-t * 30));
    });
    testing_support::writeSound(dir / "music.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 44100, 1, music);
    auto clip = std::static_pointer_cast<const runtime::SoundClip>(runtime::loadClip(dir / "music.wav", kRate));

    runtime::RecentSamples recent(4096);
    runtime::Mixer mixer(kRate, recent);
    runtime::OutputSpectrum spectrum(recent);
    mixer.start(clip, 0.8f, false);
    std::vector<float> block(2 * 2000);
    mixer.mix(block);

    std::vector<float> samples(kSamples);
    recent.latest(0, samples);
    for (const WindowCase& w : kWindows) {
        std::vector<float> ours(kBands);
        spectrum.getOutputSpectrum(ours, 0, w.kind);
        {
            std::ofstream in(dir / "samples.txt");
            in.precision(9);
            in << w.name << "\n";
            for (float s : samples) in << s << "\n";
        }
        const std::string command = "/usr/bin/python3 " FAKECALL_SOURCE_DIR
                                    "/tests/runtime/audio/spectrum_reference.py '" +
                                    (dir / "samples.txt").string() + "' '" + (dir / "numpy.txt").string() + "'";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        std::ifstream result(dir / "numpy.txt");
        std::vector<double> reference;
        for (double v; result >> v;) reference.push_back(v);
        ASSERT_EQ(reference.size(), kBands) << w.name;
        // Within 1e-5 of each band; bands weaker than 1/100 of the strongest within 1e-5 of that
        // hundredth, since a single-precision transform spreads its rounding over all bands.
        const double peak = *std::max_element(reference.begin(), reference.end());
        for (std::size_t k = 0; k < kBands; ++k)
            EXPECT_NEAR(ours[k], reference[k], 1e-5 * std::max(reference[k], peak / 100)) << w.name << " band " << k;
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
