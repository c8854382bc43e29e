// The sound device output on SDL's dummy driver: the device's thread mixes the playing clips,
// a driver that does not exist falls back to the dummy one, closing stops the mixing, and a
// silent mixer closes the device without losing the start of the next sound.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "host/desktop/sdl_audio_output.h"
#include "runtime/audio/audio_system.h"
#include "runtime/log.h"

namespace {

// Polls until the device has delivered frames; a generous bound only against a hang.
bool waitForOutput(runtime::RecentSamples& recent, std::uint64_t frames) {
    for (int i = 0; i < 500 && recent.end() < frames; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return recent.end() >= frames;
}

struct DriverCase {
    const char* requested;
    bool warned;
};

TEST(SdlAudioOutputThreaded, MixesOnTheDevicesThreadWithTheDummyDriverAsFallBack) {
    for (const DriverCase c : {DriverCase{"dummy", false}, DriverCase{"no-such-driver", true}}) {
        setenv("SDL_AUDIODRIVER", c.requested, 1);
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);  // forgets an earlier fall-back
        runtime::AudioSystem audio({.sampleRate = 48000, .mixOnFrameClock = false});
        runtime::RuntimeLog log;
        log.keepEntries(true);
        audio.mixer().start(std::make_shared<runtime::SoundClip>("level", 48000, std::vector<float>{0.25f, -0.5f}),
                            1.0f, true);
        std::uint64_t closedAt = 0;
        {
            host::SdlAudioOutput output(audio.mixer(), log);
            EXPECT_EQ(output.driver(), "dummy") << c.requested;
            ASSERT_TRUE(waitForOutput(audio.recent(), 2048)) << c.requested;
            float left = 0.0f, right = 0.0f;
            audio.recent().latest(0, {&left, 1});
            audio.recent().latest(1, {&right, 1});
            EXPECT_EQ(left, 0.25f);
            EXPECT_EQ(right, -0.5f);
        }
        closedAt = audio.recent().end();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_EQ(audio.recent().end(), closedAt) << "no mixing after the output is closed";
        EXPECT_EQ(log.entries().size(), c.warned ? 1u : 0u) << c.requested;
    }
}

// Calls closeWhileSilent as the frame loop does, until the device is closed or 5 s have passed.
bool waitUntilClosed(runtime::AudioSystem& audio, host::SdlAudioOutput& output) {
    for (int i = 0; i < 1000 && output.playing(); ++i) {
        audio.advanceTo(0.0);  // takes back the voices that ended, as each frame does
        output.closeWhileSilent();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return !output.playing();
}

TEST(SdlAudioOutputThreaded, ClosesOnceTheRecentOutputIsSilentAndOpensAgainAtTheNextSoundsFirstSample) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    runtime::AudioSystem audio({.sampleRate = 48000, .mixOnFrameClock = false, .recentFrames = 4096});
    runtime::RuntimeLog log;
    audio.mixer().start(std::make_shared<runtime::SoundClip>("blip", 48000, std::vector<float>(2 * 300, 0.5f)), 1.0f,
                        false);
    host::SdlAudioOutput output(audio.mixer(), log);
    ASSERT_TRUE(waitUntilClosed(audio, output));
    const std::uint64_t closedAt = audio.recent().end();
    std::vector<float> heard(audio.recent().capacity());
    audio.recent().latest(0, heard);
    EXPECT_EQ(std::count(heard.begin(), heard.end(), 0.0f), std::ssize(heard)) << "the spectrum reads silence";
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(audio.recent().end(), closedAt) << "a closed device mixes nothing";

    std::vector<float> ramp(2 * 64);
    for (std::size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<float>(i + 1) / 128.0f;
    audio.mixer().start(std::make_shared<runtime::SoundClip>("ramp", 48000, ramp), 1.0f, false);
    output.closeWhileSilent();
    EXPECT_TRUE(output.playing());
    ASSERT_TRUE(waitForOutput(audio.recent(), closedAt + 64));
    std::vector<float> left(64);
    ASSERT_EQ(audio.recent().read(0, closedAt, left), 0u);
    for (std::size_t i = 0; i < left.size(); ++i) ASSERT_EQ(left[i], ramp[2 * i]) << "frame " << i;
}

}  // namespace
