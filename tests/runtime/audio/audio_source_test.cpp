// Audio sources on the installed audio system, advanced by the frame clock: play on creation,
// loop, stop, one-shots at a volume scale, the refused empty one-shot, and silence once the
// screen is gone. A recorder writes the same output to a WAV file.
#include <gtest/gtest.h>

#include <optional>

#include "runtime/audio/audio_source.h"
#include "runtime/audio/audio_system.h"
#include "runtime/audio/audio_test_support.h"
#include "runtime/audio/wav_recorder.h"
#include "support/test_runtime.h"

namespace {

// Plays short constant-valued clips through real audio sources and checks the mixed output by
// value, so each expected number is a sum of clip value times gain. Every test calls load, which
// writes the sound files and opens the screen, then starts or stops sources and steps the runtime.
// A step is 0.1 s, or 4800 frames at this rate, and mixes into the audio system's recent output,
// where latest and the recorder read it. Nothing is mixed between steps, so calls made before a
// step all take effect in the same mix.
constexpr int kRate = 48000;

struct ClipFiles final : runtime::AssetLoader {
    std::shared_ptr<engine::Texture> loadTexture(const std::filesystem::path&) override { return nullptr; }
    std::shared_ptr<engine::AudioClip> loadClip(const std::filesystem::path& file) override {
        return runtime::loadClip(file, kRate);
    }
};

// A screen with a "Music" source (a constant 0.5 for 0.25 s, settings as given) and a silent "Voice".
class AudioScreen : public ::testing::Test {
protected:
    // The settings are spliced into the scene text as they stand, so they must be a complete JSON
    // object, "{}" at the least. No frame is run here, which lets a test add one-shots before the
    // first mix.
    void load(const std::string& musicSettings) {
        // 12000 frames, two and a half steps long, so the clip ends in the middle of the third
        // step.
        testing_support::writeSound(rt.dir() / "half.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, kRate, 1,
                                    std::vector<float>(kRate / 4, 0.5f));
        // 4800 frames, exactly one step.
        testing_support::writeSound(rt.dir() / "tenth.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, kRate, 1,
                                    std::vector<float>(kRate / 10, 0.1f));
        rt.addScene("S", R"({"objects": [
            {"name": "Music", "components": [{"class": "AudioSource", "settings": )" +
                             musicSettings + R"(}]},
            {"name": "Voice", "components": [{"class": "AudioSource", "settings": {"volume": 0.5}}]}]})");
        rt.addScene("Empty", R"({"objects": []})");
        // The loader and the audio system have to be in place before the scene loads, since its
        // sources name a clip and may play on creation.
        rt->setAssetLoader(&files);
        runtime::installAudio(rt.runtime(), audio);
        // A failed assertion here returns from load only; the test body that called it still runs
        // on.
        ASSERT_TRUE(rt->loadScene("S"));
    }
    // The left channel of the latest output frame.
    float latest() {
        // A span of one float asks for just the newest frame.
        float newest = 0.0f;
        audio.recent().latest(0, {&newest, 1});
        return newest;
    }
    runtime::RuntimeAudioSource& source(const char* name) { return rt.component<runtime::RuntimeAudioSource>(name); }

    // The runtime is given a pointer to this loader, so it too is declared before the runtime and
    // destroyed after it.
    ClipFiles files;
    runtime::AudioSystem audio;  // before the runtime: it must outlive it
    testing_support::TestRuntime rt{0.1f};
};

TEST_F(AudioScreen, PlaysOnCreationUntilTheClipEnds) {
    load(R"({"clip": "half.wav", "volume": 0.5, "playOnCreate": true})");
    rt->step();
    EXPECT_EQ(audio.recent().end(), 4800u) << "0.1 s of frames mixed on the frame clock";
    EXPECT_FLOAT_EQ(latest(), 0.25f);
    EXPECT_TRUE(source("Music").isPlaying());
    // Three steps make 14400 frames, past the clip's 12000, so the newest frame is silent. One
    // more step is run before the source is asked whether it still plays.
    rt->run(2);
    EXPECT_EQ(latest(), 0.0f) << "the clip ended at 0.25 s";
    rt->step();
    EXPECT_FALSE(source("Music").isPlaying());
}

TEST_F(AudioScreen, LoopsUntilStoppedAndPlayRestartsIt) {
    load(R"({"clip": "half.wav", "loop": true})");
    EXPECT_FALSE(source("Music").isPlaying()) << "not played on creation";
    source("Music").play();
    // One second, four passes of the quarter-second clip, so sound at the end proves the loop.
    rt->run(10);
    EXPECT_FLOAT_EQ(latest(), 0.5f);
    source("Music").play();
    // Stopped with no frame in between, so the restarted clip must not be heard either.
    source("Music").stop();
    rt->run(2);
    EXPECT_EQ(latest(), 0.0f);
    EXPECT_FALSE(source("Music").isPlaying());
}

TEST_F(AudioScreen, OneShotsPlayOverTheClipAtVolumeTimesScale) {
    load(R"({"clip": "half.wav", "loop": true, "playOnCreate": true})");
    auto tenth = files.loadClip(rt.dir() / "tenth.wav");
    source("Voice").playOneShot(tenth, 0.5f);
    source("Music").playOneShot(tenth, 2.0f);
    rt->step();
    // Music's loop gives 0.5, Voice's one-shot 0.1 at volume 0.5 times scale 0.5, and Music's own
    // 0.1 at scale 2, which is not cut down to 1: 0.725 in all.
    EXPECT_FLOAT_EQ(latest(), 0.5f + 0.1f * 0.25f + 0.1f * 2.0f);
    source("Music").stop();
    // Still listed although its last frame has just been mixed.
    ASSERT_EQ(source("Voice").oneShots().size(), 1u);
    EXPECT_EQ(source("Voice").oneShots()[0].volume, 0.25f);
    rt->step();
    EXPECT_EQ(latest(), 0.0f) << "the one-shots were a tenth of a second long; stop ended the clip";
}

TEST_F(AudioScreen, AnEmptyOneShotIsRefusedAndPlaysNothing) {
    load(R"({})");
    source("Voice").playOneShot(nullptr, 1.0f);
    rt->step();
    EXPECT_EQ(rt.warnings(),
              (std::vector<std::string>{R"(AudioSource on "Voice": one-shot play of an empty clip refused)"}));
    // Music has neither a clip nor playOnCreate here, so any sound could come only from the
    // refused one-shot.
    EXPECT_TRUE(source("Voice").oneShots().empty());
    EXPECT_EQ(latest(), 0.0f);
}

TEST_F(AudioScreen, LeavingTheScreenSilencesItsSources) {
    load(R"({"clip": "half.wav", "loop": true, "playOnCreate": true})");
    source("Voice").playOneShot(files.loadClip(rt.dir() / "half.wav"), 1.0f);
    rt->step();
    // Music's 0.5 plus the same clip on Voice at half volume, 0.25.
    EXPECT_FLOAT_EQ(latest(), 0.75f);
    rt->scenes().load("Empty");
    // The looping music would sound on for ever, so silence here comes from leaving the screen.
    rt->run(2);
    EXPECT_EQ(latest(), 0.0f);
}

TEST_F(AudioScreen, TheRecorderWritesWhatWasMixed) {
    load(R"({"clip": "half.wav", "volume": 0.5, "playOnCreate": true})");
    const auto wav = rt.dir() / "out.wav";
    std::optional<runtime::WavRecorder> recorder;
    recorder.emplace(wav, audio.recent(), kRate);
    rt->addFrameHook([&] {
        // The hook stays registered after the recorder is reset, so it looks before it drains.
        if (recorder) {
            EXPECT_EQ(recorder->drain(), 0u) << "nothing lost";
        }
    });
    rt->run(4);
    recorder->finish();  // writes the last frame's output and closes the file
    recorder.reset();
    auto recorded = std::dynamic_pointer_cast<const runtime::SoundClip>(runtime::loadClip(wav, kRate));
    ASSERT_EQ(recorded->frames(), 4u * 4800u);
    const std::vector<float> stereo = recorded->stereo();
    EXPECT_FLOAT_EQ(stereo[2 * 100], 0.25f);
    // Samples are interleaved: this is the right channel of frame 11999, the clip's last, and the
    // next index is the left channel of the first silent frame.
    EXPECT_FLOAT_EQ(stereo[2 * 12000 - 1], 0.25f);
    EXPECT_EQ(stereo[2 * 12000], 0.0f);
    // The folder does not exist, so the file cannot be created and the constructor throws.
    EXPECT_THROW(runtime::WavRecorder(rt.dir() / "no" / "such" / "dir.wav", audio.recent(), kRate), std::runtime_error);
}

}  // namespace
