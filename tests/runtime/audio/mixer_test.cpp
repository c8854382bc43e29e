// The mixer and its handoff of recent output: voices summed at their gains, ends and loops,
// stops, and views of the latest frames that stay whole while the mixing thread writes on.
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

TEST(RecentSamples, TheReaderSeesTheLatestFramesOldestFirstWithSilenceBeforeTheStart) {
    RecentSamples recent(4);
    EXPECT_EQ(recent.latest().end, 0u);
    recent.write(std::vector<float>{1, -1, 2, -2, 3, -3});
    RecentSamples::View view = recent.latest();
    EXPECT_EQ(view.end, 3u);
    EXPECT_EQ(std::vector<float>(view.left.begin(), view.left.end()), (std::vector<float>{0, 1, 2, 3}));
    recent.write(std::vector<float>{4, -4, 5, -5});
    recent.write(std::vector<float>{6, -6});  // two writes between reads: the newer wins
    view = recent.latest();
    EXPECT_EQ(view.end, 6u);
    EXPECT_EQ(std::vector<float>(view.right.begin(), view.right.end()), (std::vector<float>{-3, -4, -5, -6}));
    EXPECT_EQ(recent.latest().end, 6u) << "nothing newer: the same frames again";
    recent.write(std::vector<float>{7, -7, 8, -8, 9, -9, 10, -10, 11, -11});  // more than it keeps
    view = recent.latest();
    EXPECT_EQ(std::vector<float>(view.left.begin(), view.left.end()), (std::vector<float>{8, 9, 10, 11}));
}

TEST(RecentSamplesThreaded, EveryViewIsWholeWhileTheMixingThreadWrites) {
    constexpr std::size_t kKept = 256, kBlock = 100;
    constexpr std::uint64_t kFrames = 1 << 22;  // each sample is its frame number, exact in a float
    RecentSamples recent(kKept);
    std::thread mixing([&] {
        std::vector<float> block(2 * kBlock);
        for (std::uint64_t frame = 0; frame < kFrames; frame += kBlock) {
            for (std::size_t f = 0; f < kBlock; ++f) block[2 * f] = block[2 * f + 1] = static_cast<float>(frame + f);
            recent.write(block);
        }
    });
    std::uint64_t views = 0, last = 0, torn = 0;
    while (last + kBlock < kFrames) {
        const RecentSamples::View view = recent.latest();
        EXPECT_GE(view.end, last);
        last = view.end;
        for (std::size_t i = 0; i < kKept; ++i) {
            const auto frame =
                static_cast<std::int64_t>(view.end) - static_cast<std::int64_t>(kKept) + static_cast<std::int64_t>(i);
            const float expected = frame < 0 ? 0.0f : static_cast<float>(frame);
            if (view.left[i] != expected || view.right[i] != expected) ++torn;
        }
        ++views;
    }
    mixing.join();
    EXPECT_EQ(torn, 0u) << "of " << views << " views";
}

}  // namespace
