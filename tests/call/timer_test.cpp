// The call timer: minutes and seconds while the answered-call panel's own flag is set.
#include <gtest/gtest.h>

#include "call/classes.h"
#include "platform/engine/widgets.h"
#include "support/test_runtime.h"

using testing_support::TestRuntime;

namespace {

// A clock label with a Timer, and the panel inside a parent so the own flag can be told apart.
std::string timerScene(const std::string& settings, bool withLabel = true) {
    // The label is listed ahead of the Timer on the same object. Without it the Timer is the only
    // component on Clock, so a lookup of its label finds nothing.
    return R"({"objects": [
        {"name": "Clock", "components": [)" +
           std::string(withLabel ? R"({"class": "Text"}, )" : "") + R"({"class": "Timer", "settings": )" + settings +
           R"(}]},
        {"name": "Call", "children": [{"name": "Answered"}]}]})";
}

struct CallTimer {
    explicit CallTimer(float frameSeconds, const std::string& settings = R"({"CallAnsweredPanel": "Answered"})",
                       bool withLabel = true)
        : rt(frameSeconds) {
        call::addClasses(rt.classes());
        rt.addScene("Call", timerScene(settings, withLabel));
        EXPECT_TRUE(rt->loadScene("Call"));
    }
    std::string label() { return rt.component<engine::Text>("Clock").text(); }

    TestRuntime rt;
};

// Each case gives one frame of the whole duration. 75.3 s is floor(75.3 / 60) = 1 minute and
// floor(15.3) = 15 seconds. 59.9 s stays at 00:59 because nothing is rounded up, and 6000 s shows
// that the minutes grow past two digits instead of wrapping.
TEST(TimerTest, ShowsMinutesAndSecondsOfTheWorkedValues) {
    const std::vector<std::pair<float, std::string>> cases = {
        {0.4f, "00:00"}, {59.9f, "00:59"}, {60.0f, "01:00"}, {75.3f, "01:15"}, {3600.0f, "60:00"}, {6000.0f, "100:00"},
    };
    for (const auto& [seconds, shown] : cases) {
        CallTimer t(seconds);  // one frame of that length, from 0
        t.rt->step();
        EXPECT_EQ(t.label(), shown) << seconds << " s";
        // The log gets the same text as the label, once for the counted frame.
        EXPECT_EQ(t.rt.infos(), std::vector<std::string>{shown}) << seconds << " s";
    }
}

TEST(TimerTest, PausesWhileThePanelIsHiddenAndContinuesFromTheHeldValue) {
    CallTimer t(1.0f);
    t.rt->run(3);
    // Hiding the parent makes the panel inactive in the hierarchy but leaves its own flag alone,
    // so the fourth frame still counts.
    t.rt.object("Call").setActive(false);  // the panel's own flag stays set: still counting
    t.rt->step();
    EXPECT_EQ(t.label(), "00:04");

    t.rt.object("Answered").setActive(false);
    t.rt->run(10);
    EXPECT_EQ(t.label(), "00:04");
    // Three frames plus the one under the hidden parent make four lines. The ten paused frames add
    // none.
    EXPECT_EQ(t.rt.infos().size(), 4u) << "no log lines while paused";

    t.rt.object("Answered").setActive(true);
    t.rt->step();
    EXPECT_EQ(t.label(), "00:05");
}

TEST(TimerTest, StartsFromTheValueInTheScene) {
    CallTimer t(0.1f, R"({"timer": 30, "CallAnsweredPanel": "Answered"})");
    t.rt->step();
    EXPECT_EQ(t.label(), "00:30");
}

TEST(TimerTest, ANegativeStartShowsFlooredMinutesAndSignedSeconds) {
    CallTimer t(0.1f, R"({"timer": -30, "CallAnsweredPanel": "Answered"})");
    t.rt->step();  // -29.9 s: minutes floor(-0.498) = -1, seconds floor(fmod(-29.9, 60)) = -30
    // The sign goes in front of the two padded digits, so -1 is shown as -01.
    EXPECT_EQ(t.label(), "-01:-30");
}

TEST(TimerTest, EmptyPanelCountsNothingAndMissingLabelStillLogs) {
    // With no panel set, each frame fails before it counts, logs or writes the label: three
    // frames, three errors.
    CallTimer noPanel(1.0f, "{}");
    noPanel.rt->run(3);
    EXPECT_EQ(noPanel.rt.errors().size(), 3u);
    EXPECT_TRUE(noPanel.rt.infos().empty());
    EXPECT_EQ(noPanel.label(), "");

    CallTimer noLabel(1.0f, R"({"CallAnsweredPanel": "Answered"})", false);
    noLabel.rt->run(2);
    EXPECT_EQ(noLabel.rt.infos(), (std::vector<std::string>{"00:01", "00:02"}))
        << "counted and logged before the label";
    // The count still rises from 1 to 2 although both frames end in an error, so the new value is
    // stored before the label is needed.
    ASSERT_EQ(noLabel.rt.errors().size(), 2u);
    EXPECT_NE(noLabel.rt.errors()[0].find("Timer.frame on \"Clock\": null reference"), std::string::npos);
}

}  // namespace
