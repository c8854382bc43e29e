// A clip with a clear beat, played by an audio source through the mixer on the frame clock:
// the spectrum level rises at each click, and the detector logs "beat" at every onset.
#include <gtest/gtest.h>

#include <cmath>

#include "audio_visuals/classes.h"
#include "runtime/audio/audio_system.h"
#include "runtime/audio/audio_test_support.h"
#include "runtime/audio/sound_clip.h"
#include "support/test_runtime.h"

namespace {

constexpr int kOutputRate = 48000;

struct ClipFiles final : runtime::AssetLoader {
    std::shared_ptr<engine::Texture> loadTexture(const std::filesystem::path&) override { return nullptr; }
    std::shared_ptr<engine::AudioClip> loadClip(const std::filesystem::path& file) override {
        return runtime::loadClip(file, kOutputRate);
    }
};

TEST(BeatScenario, EveryClickOfTheClipIsABeat) {
    const std::vector<double> onsets = {0.5, 1.0, 1.5, 2.0, 2.5};
    // Decaying clicks (strong in the lowest band) over a steady 3.1 kHz tone (barely in it).
    const auto music = testing_support::synthesize(44100, 3 * 44100, [&](double t) {
        double click = 0.0;
        for (double onset : onsets)
            if (t >= onset && t < onset + 0.15) click = 0.8 * std::exp(-(t - onset) / 0.02);
        return static_cast<float>(click) + testing_support::sine(0.15, 3100, t);
    });

    ClipFiles files;
    runtime::AudioSystem audio;
    testing_support::TestRuntime rt(1.0f / 60.0f);
    testing_support::writeSound(rt.dir() / "beat.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 1, music);
    audio_visuals::addClasses(rt.classes());
    rt.addScene("S", R"({"objects": [
        {"name": "Music", "components": [{"class": "AudioSource", "settings": {"clip": "beat.wav", "playOnCreate": true}}]},
        {"name": "Level", "components": [{"class": "AudioSpectrum"}]},
        {"name": "Pulse", "components": [{"class": "AudioSyncer", "settings": {"bias": 20, "timeStep": 0.3}}]}]})");
    rt->setAssetLoader(&files);
    runtime::installAudio(rt.runtime(), audio);
    ASSERT_TRUE(rt->loadScene("S"));
    rt->runFor(3.0);

    std::vector<double> beats;
    for (const runtime::LogEntry& e : rt->runtimeLog().entries())
        if (e.level == runtime::LogLevel::Info && e.text == "beat") beats.push_back(e.time);
    ASSERT_EQ(beats.size(), onsets.size()) << "one beat per click, no more";
    for (std::size_t i = 0; i < onsets.size(); ++i) {
        EXPECT_GE(beats[i], onsets[i]) << "beat " << i;
        EXPECT_LE(beats[i], onsets[i] + 2.0 / 60.0) << "beat " << i << " comes within two frames of its click";
    }
    EXPECT_TRUE(rt.errors().empty());
}

}  // namespace
