// What only the colour pulse does: the random beat colour, white for an empty list, and an
// object without an Image.
#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "pulse_screen.h"

using testing_support::PulseScreen;

namespace {

// Drives the colour pulse through PulseScreen and reads the Image's colour only when a pulse has
// had time to finish, so the path it took does not matter here. pulseEnds makes the beats by
// switching the level between 50 and 0 around a bias of 25, and channels turns colours into tuples
// that a std::set can order. A silent frame comes before the beats, since a crossing in the very
// first frame would find the timer still at 0.
std::tuple<float, float, float, float> channels(engine::Color c) { return {c.r, c.g, c.b, c.a}; }

// Beats every 0.4 s; each pulse ends at its colour before the next.
std::vector<engine::Color> pulseEnds(PulseScreen& s, int beats) {
    std::vector<engine::Color> ends;
    for (int b = 0; b < beats; ++b) {
        s.frame(b % 2 ? 0.0f : 0.5f);
        // The beat's own frame shows the pulse at its start; these three add 0.1 s each and reach
        // the timeToBeat of 0.3 s.
        for (int f = 0; f < 3; ++f) s.frame(b % 2 ? 0.0f : 0.5f);
        ends.push_back(s.color());
    }
    return ends;
}

TEST(AudioSyncColor, EachBeatDrawsOneOfTheBeatColours) {
    PulseScreen s;
    s.load("AudioSyncColor", R"({"bias": 25, "timeStep": 0.05, "timeToBeat": 0.3, "restSmoothTime": 0,
        "beatColors": [[1, 0, 0, 1], [0, 1, 0, 1], [0, 0, 1, 0.5]], "restColor": [0, 0, 0, 1]})");
    s.frame(0.0f);
    std::set<std::tuple<float, float, float, float>> drawn;
    // If the draws are even and independent, thirty of them miss one of the three colours in about
    // 1.6 of 100,000 runs.
    for (engine::Color c : pulseEnds(s, 30)) drawn.insert(channels(c));
    EXPECT_EQ(drawn, (std::set<std::tuple<float, float, float, float>>{{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 0.5f}}));
    EXPECT_EQ(s.beats(), 30u);
}

TEST(AudioSyncColor, AnEmptyOrMissingListPulsesToWhite) {
    // The list is once empty and once left out; its text carries its own comma, so both give valid
    // JSON.
    for (const char* list : {R"("beatColors": [],)", ""}) {
        PulseScreen s;
        s.load("AudioSyncColor",
               std::string(R"({"bias": 25, "timeStep": 0.05, "timeToBeat": 0.3, "restSmoothTime": 0, )") + list +
                   R"( "restColor": [0, 0, 0, 1]})");
        s.frame(0.0f);
        EXPECT_EQ(channels(pulseEnds(s, 2).back()), channels(engine::kWhite)) << list;
    }
}

TEST(AudioSyncColor, WithoutAnImageBeatsAreStillDetected) {
    PulseScreen s;
    s.load("AudioSyncColor", R"({"bias": 25, "timeStep": 0.05, "timeToBeat": 0.3, "restSmoothTime": 5})", "");
    for (float level : {0.0f, 0.5f, 0.5f, 0.0f, 0.0f}) s.frame(level);
    EXPECT_EQ(s.beats(), 2u);
    EXPECT_EQ(s.rt.warnings(),
              (std::vector<std::string>{R"(AudioSyncColor on "Pulse": no Image on the object; nothing to colour)"}));
    EXPECT_TRUE(s.rt.errors().empty());
    // The last beat was one frame ago, so a 0.3 s pulse begun by it would still be running.
    EXPECT_EQ(s.rt->runningRoutines(), 0u);
}

}  // namespace
