// The sound device output on SDL's dummy driver: the device's thread mixes the playing clips,
// a driver that does not exist falls back to the dummy one, and closing stops the mixing.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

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

}  // namespace
