// The mixer and its handoff of recent output: voices summed at their gains, ends and loops,
// stops, and copies of the latest frames that stay whole while the mixing thread writes on.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "runtime/audio/mixer.h"

namespace {

using runtime::Mixer;
using runtime::RecentSamples;

std::shared_ptr<const runtime::SoundClip> clipOf(std::vector<float> stereo) {
    return std::make_shared<runtime::SoundClip>("test", 48000, std::move(stereo));
}

std::vector<float> mixFrames(Mixer& m, std::size_t frames) {
    std::vector<float> out(2 * frames, 99.0f);
    m.mix(out);
    return out;
}

TEST(Mixer, SumsVoicesAtTheirGainsUntilEachEnds) {
    RecentSamples recent(16);
    Mixer m(48000, recent);
    const Mixer::VoiceId a = m.start(clipOf({1, 2, 3, 4}), 0.5f, false);             // two frames
    const Mixer::VoiceId b = m.start(clipOf({10, 20, 10, 20, 10, 20}), 1.0f, true);  // three, looping
    EXPECT_EQ(mixFrames(m, 4), (std::vector<float>{10.5f, 21, 11.5f, 22, 10, 20, 10, 20}));
    m.reclaim();
    EXPECT_FALSE(m.sounding(a)) << "ended and taken back";
    EXPECT_TRUE(m.sounding(b));
    m.stop(b);
    EXPECT_EQ(mixFrames(m, 2), (std::vector<float>(4, 0.0f))) << "a stop silences the next mix";
    m.reclaim();
    EXPECT_FALSE(m.sounding(b));
    m.stop(b);  // stale: ignored
}

// A 16-bit mono clip mixes as the floats value / 32768 on both channels, at its gain, from where
// the last mix left off, across a loop's end.
TEST(Mixer, MixesA16BitMonoClipFromWhereItLeftOff) {
    RecentSamples recent(16);
    Mixer m(48000, recent);
    const std::vector<std::int16_t> samples = {16384, -32768, 8192};
    m.start(std::make_shared<runtime::SoundClip>("mono", 48000, 1, samples), 0.3f, true);
    std::vector<float> played = mixFrames(m, 2);
    const std::vector<float> more = mixFrames(m, 3);
    played.insert(played.end(), more.begin(), more.end());
    std::vector<float> expected;
    for (const std::int16_t s : {16384, -32768, 8192, 16384, -32768}) {
        const float value = static_cast<float>(s) / 32768.0f * 0.3f;
        expected.insert(expected.end(), {value, value});
    }
    EXPECT_EQ(played, expected);
}

TEST(Mixer, ReusesVoicesOnlyOnceTakenBackAndNeverMixesAStaleOne) {
    RecentSamples recent(16);
    Mixer m(48000, recent);
    std::vector<Mixer::VoiceId> voices;
    for (int i = 0; i < Mixer::kVoices; ++i) voices.push_back(m.start(clipOf({1, 1}), 1.0f, true));
    EXPECT_FALSE(m.sounding(m.start(clipOf({1, 1}), 1.0f, false))) << "every voice busy";
    m.stop(voices[3]);
    EXPECT_FALSE(m.sounding(m.start(clipOf({1, 1}), 1.0f, false))) << "stopped but not yet taken back";
    mixFrames(m, 1);
    m.reclaim();
    const Mixer::VoiceId reused = m.start(clipOf({2, 2}), 1.0f, true);
    ASSERT_TRUE(m.sounding(reused));
    m.stop(voices[3]);  // the old id of the same voice
    EXPECT_EQ(mixFrames(m, 1), (std::vector<float>(2, Mixer::kVoices - 1 + 2.0f)));
}

// The newest n frames of a channel, as a reader copies them.
std::vector<float> latest(const RecentSamples& recent, int channel, std::size_t n) {
    std::vector<float> out(n, 99.0f);
    recent.latest(channel, out);
    return out;
}

TEST(RecentSamples, TheReaderCopiesTheFramesItAsksForOldestFirstWithSilenceBeforeTheStart) {
    RecentSamples recent(4);
    EXPECT_EQ(recent.end(), 0u);
    recent.write(std::vector<float>{1, -1, 2, -2, 3, -3});
    EXPECT_EQ(recent.end(), 3u);
    EXPECT_EQ(latest(recent, 0, 4), (std::vector<float>{0, 1, 2, 3}));
    EXPECT_EQ(latest(recent, 1, 2), (std::vector<float>{-2, -3}));
    recent.write(std::vector<float>{4, -4, 5, -5});
    recent.write(std::vector<float>{6, -6});
    EXPECT_EQ(recent.end(), 6u);
    EXPECT_EQ(latest(recent, 1, 4), (std::vector<float>{-3, -4, -5, -6}));
    recent.write(std::vector<float>{7, -7, 8, -8, 9, -9, 10, -10, 11, -11});  // more than it keeps
    EXPECT_EQ(latest(recent, 0, 4), (std::vector<float>{8, 9, 10, 11}));
    EXPECT_THROW(latest(recent, 0, 5), std::invalid_argument);

    // Reading frames by number: those no longer kept are silence, and counted.
    std::vector<float> out(3, 99.0f);
    EXPECT_EQ(recent.read(0, 8, out), 0u);  // frame n holds n + 1
    EXPECT_EQ(out, (std::vector<float>{9, 10, 11}));
    EXPECT_EQ(recent.read(1, 5, out), 2u) << "frames 5 and 6 are gone";
    EXPECT_EQ(out, (std::vector<float>{0, 0, -8}));
}

TEST(RecentSamplesThreaded, EveryCopyIsWholeWhileTheMixingThreadWrites) {
    constexpr std::size_t kKept = 256, kBlock = 100, kAsked = 200;
    constexpr std::uint64_t kFrames = 1 << 22;  // each sample is its frame number, exact in a float
    RecentSamples recent(kKept);
    std::thread mixing([&] {
        std::vector<float> block(2 * kBlock);
        for (std::uint64_t frame = 0; frame < kFrames; frame += kBlock) {
            for (std::size_t f = 0; f < kBlock; ++f) block[2 * f] = block[2 * f + 1] = static_cast<float>(frame + f);
            recent.write(block);
        }
    });
    std::uint64_t copies = 0, last = 0, torn = 0;
    std::vector<float> out(kAsked);
    while (last + kBlock < kFrames) {
        const int channel = static_cast<int>(copies % 2);
        const std::uint64_t end = recent.latest(channel, out);
        EXPECT_GE(end, last);
        last = end;
        for (std::size_t i = 0; i < kAsked; ++i) {
            const auto frame =
                static_cast<std::int64_t>(end) - static_cast<std::int64_t>(kAsked) + static_cast<std::int64_t>(i);
            if (out[i] != (frame < 0 ? 0.0f : static_cast<float>(frame))) ++torn;
        }
        // By number: whatever was overwritten meanwhile is silence and counted, the rest is whole.
        const std::uint64_t first = end > kAsked ? end - kAsked : 0;
        const std::size_t lost = recent.read(channel, first, std::span<float>(out).first(end - first));
        for (std::size_t i = lost; i < end - first; ++i)
            if (out[i] != static_cast<float>(first + i)) ++torn;
        ++copies;
    }
    mixing.join();
    EXPECT_EQ(torn, 0u) << "of " << copies << " copies";
}

}  // namespace
