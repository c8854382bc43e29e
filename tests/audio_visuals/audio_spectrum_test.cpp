// The spectrum level: 100 x band 0 of a 128-band, channel 0, Hamming spectrum, shared by all.
#include <gtest/gtest.h>

#include "audio_visuals/audio_spectrum.h"
#include "pulse_screen.h"

using testing_support::PulseScreen;

namespace {

// Runs the component on scripted spectra and reads the static level it publishes after each frame.
// The first test goes through PulseScreen, whose listener also records the size, channel and
// window asked for; the second sets up its own runtime, because it needs two of the components in
// one scene. The exact float comparisons hold because 0.25 and 0.5 times 100 have no rounding.
TEST(AudioSpectrum, PublishesOneHundredTimesBandZero) {
    PulseScreen s;
    s.load("AudioSyncer", "{}");
    for (float band0 : {0.25f, 0.0f, 0.5f}) {
        s.frame(band0);
        EXPECT_EQ(audio_visuals::AudioSpectrum::spectrumValue, band0 * 100.0f)
            << "bands 1.. read 0.125 and do not count";
    }
    EXPECT_EQ(s.listener.size, 128u);
    EXPECT_EQ(s.listener.channel, 0);
    EXPECT_EQ(s.listener.window, engine::FftWindow::Hamming);
}

TEST(AudioSpectrum, TheLastWriterWinsAndTheLevelOutlivesItsScreen) {
    // Two listeners' worth of values through one: each call of the frame gets the next value.
    struct Alternating final : engine::AudioListener {
        void getOutputSpectrum(std::span<float> bands, int, engine::FftWindow) override {
            // An even call count gives 0.25 and an odd one 0.5, so within a frame A writes 25 and
            // B then writes 50 over it.
            bands[0] = (calls++ % 2 == 0) ? 0.25f : 0.5f;
        }
        int calls = 0;
    } listener;
    testing_support::TestRuntime rt;
    audio_visuals::addClasses(rt.classes());
    rt.addScene("S", R"({"objects": [{"name": "A", "components": [{"class": "AudioSpectrum"}]},
                                    {"name": "B", "components": [{"class": "AudioSpectrum"}]}]})");
    rt.addScene("Empty", R"({"objects": []})");
    rt->provide<engine::AudioListener>(listener);
    ASSERT_TRUE(rt->loadScene("S"));
    rt->step();
    EXPECT_EQ(audio_visuals::AudioSpectrum::spectrumValue, 50.0f) << "B runs after A";
    rt->scenes().load("Empty");
    // The first of these frames still runs A and B, which makes calls three and four; the other
    // two ask for nothing.
    rt->run(3);
    EXPECT_EQ(audio_visuals::AudioSpectrum::spectrumValue, 50.0f);
    EXPECT_EQ(listener.calls, 4) << "the screen is left at the end of the next frame";
}

}  // namespace
