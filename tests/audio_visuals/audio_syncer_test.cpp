// The beat detector: crossings of bias either way, gated by the time since the last beat.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "pulse_screen.h"

using testing_support::PulseScreen;

namespace {

// Feeds the detector one level per 0.1 s frame and compares the frames in which a beat is logged.
// A rise counts when it ends above bias, a fall when it starts above and ends at bias or below,
// and either one only while the timer is strictly greater than timeStep. The table covers those
// edges, and the last test tells the object's own frames from app time.
struct DetectorCase {
    const char* name;
    float timeStep;
    std::vector<float> levels;    // one per 0.1 s frame; bias is 25
    std::vector<int> beatFrames;  // frames (from 0) that log one "beat"
};

TEST(AudioSyncer, RaisesBeatsOnCrossingsOnlyWhenTheTimerHasPassedTimeStep) {
    // The results follow from a timer that is compared before the frame's 0.1 s is added. With
    // timeStep 0.2, the rise in frame 2 sees 0.2 and is dropped, while the fall in frame 4 sees
    // 0.4 and is a beat. A beat sets the timer to 0 and its own frame then adds 0.1, hence beats
    // in frames 2 and 4 with timeStep 0.15.
    const std::vector<DetectorCase> cases = {
        {"a rise and a fall", 0.05f, {0, 50, 50, 0}, {1, 3}},
        {"rising to exactly bias is not a crossing", 0.05f, {0, 25, 0, 25}, {}},
        {"falling from above to exactly bias is", 0.05f, {0, 50, 50, 25}, {1, 3}},
        {"timer equal to timeStep is not enough", 0.2f, {0, 0, 50, 50, 0}, {4}},
        {"nor for a fall, the timer at exactly timeStep after a beat", 0.2f, {0, 0, 0, 50, 50, 0, 50}, {3, 6}},
        {"an early crossing is dropped, not delayed", 0.25f, {0, 0, 0, 50, 0, 0, 0, 0, 0}, {3}},
        {"a level that stays above raises no more", 0.05f, {0, 50, 50, 50, 50, 50, 50}, {1}},
        {"the first frame, with a negative timeStep", -1.0f, {50, 50}, {0}},
        {"the first frame otherwise", 0.0f, {50, 50}, {}},
        {"the beat's own frame counts towards the next", 0.15f, {0, 0, 50, 0, 50}, {2, 4}},
    };
    for (const DetectorCase& c : cases) {
        PulseScreen s;
        s.load("AudioSyncer", fmt::format(R"({{"bias": 25, "timeStep": {}}})", c.timeStep));
        std::vector<int> beats;
        for (std::size_t f = 0; f < c.levels.size(); ++f)
            if (s.frame(c.levels[f] / 100.0f)) beats.push_back(static_cast<int>(f));
        EXPECT_EQ(beats, c.beatFrames) << c.name;
        // frame only tells whether the count grew, so two lines logged in one frame would show up
        // here alone.
        EXPECT_EQ(s.beats(), c.beatFrames.size()) << c.name << ": one line per beat";
    }
}

TEST(AudioSyncer, TheTimerStandsStillWhileTheObjectIsInactive) {
    PulseScreen s;
    s.load("AudioSyncer", R"({"bias": 25, "timeStep": 0.25})");
    s.frame(0.0f);
    s.rt.object("Pulse").setActive(false);
    for (int i = 0; i < 5; ++i) s.frame(0.0f);
    s.rt.object("Pulse").setActive(true);
    EXPECT_FALSE(s.frame(0.5f)) << "0.1 s of its own frames so far, though 0.6 s of app time";
    // A fall across bias, but with the timer at 0.2, still short of 0.25.
    EXPECT_FALSE(s.frame(0.0f));
    EXPECT_TRUE(s.frame(0.5f)) << "0.3 s of its own frames";
}

}  // namespace
