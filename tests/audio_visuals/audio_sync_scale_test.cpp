// What only the scale pulse does: with beatScale equal to restScale, beats change nothing.
#include <gtest/gtest.h>

#include "pulse_screen.h"

using testing_support::PulseScreen;

namespace {

// Checks that a scale pulse whose target is already shown leaves no routine running. Both tests
// give beatScale and restScale the same value, so the scale moves only by the ease to rest or by
// the test's own hand. The first lets the ease settle; the second turns it off with restSmoothTime
// 0 to keep a chosen offset in place.
TEST(AudioSyncScale, BeatScaleEqualToRestScaleSettlesAndStaysThere) {
    PulseScreen s;
    s.load("AudioSyncScale", R"({"bias": 25, "timeStep": 0.05, "timeToBeat": 0.3, "restSmoothTime": 5,
        "beatScale": [2, 2, 2], "restScale": [2, 2, 2]})",
           "", "[1, 1, 1]");
    // Each frame closes 5 x 0.1, or half, of the distance: 1, 1.5, 1.75 and so on, until the rest
    // is below a float's spacing near 2.
    for (int f = 0; f < 40; ++f) s.frame(0.0f);
    ASSERT_EQ(s.scale(), (engine::Vec3{2, 2, 2}));
    for (float level : {0.5f, 0.0f, 0.5f}) {
        s.frame(level);
        EXPECT_EQ(s.rt->runningRoutines(), 0u) << "each pulse ends in its first step";
        EXPECT_EQ(s.scale(), (engine::Vec3{2, 2, 2}));
    }
    EXPECT_EQ(s.beats(), 3u);
}

TEST(AudioSyncScale, APulseEndsInItsFirstStepOnlyWhenTheScaleIsWithinTheEqualityThreshold) {
    struct Case {
        float offset;  // of the shown scale's x from beatScale's
        bool pulses;
    };
    // 2 + 1e-6 is still a different float from 2, so the second case needs a tolerance and not
    // bitwise equality.
    for (const Case c : {Case{0.003f, true}, Case{1e-6f, false}}) {
        PulseScreen s;
        s.load("AudioSyncScale", R"({"bias": 25, "timeStep": 0.05, "timeToBeat": 0.3, "restSmoothTime": 0,
            "beatScale": [2, 2, 2], "restScale": [2, 2, 2]})",
               "", "[1, 1, 1]");
        s.frame(0.0f);
        s.rt.object("Pulse").setLocalScale({2.0f + c.offset, 2.0f, 2.0f});
        ASSERT_TRUE(s.frame(0.5f));
        EXPECT_EQ(s.rt->runningRoutines(), c.pulses ? 1u : 0u) << "offset " << c.offset;
    }
}

}  // namespace
