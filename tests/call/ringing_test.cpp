// The ringing: unanswered for its seconds on the clock it becomes a missed call, then the menu;
// decline goes to the menu at once; an answer ends the ringing for good. (The ringtone and the
// real call screen: tests/scenario/ringing_call_test.cpp.)
#include <gtest/gtest.h>

#include <algorithm>

#include "call/classes.h"
#include "call/ringing.h"
#include "support/test_runtime.h"

using testing_support::TestRuntime;

namespace {

// Runs a ringing call on a clock the tests step themselves, and reads the outcome from the panels,
// the logged device and the active scene's name. The fixture registers a small Menu scene beside
// this one, because a missed or declined call moves there. Waits are counted in frames of 0.1 s,
// so the first test can stop one frame short of each change and look again after one more step.
// The settings test edits this text and loads it in a runtime of its own.
constexpr const char* kCallScene = R"({"objects": [
    {"name": "Call", "components": [{"class": "Ringing", "settings": {
        "ringSeconds": 30, "missedSeconds": 3, "ringtone": "Ringtone", "IncomingPanel": "IncomingPanel",
        "MissedCallPanel": "MissedCallPanel", "missedCallText": "MissedCallText", "callerName": "CallerName"}}]},
    {"name": "Ringtone", "components": [{"class": "AudioSource", "settings": {"playOnCreate": true}}]},
    {"name": "IncomingPanel", "children": [
        {"name": "CallerName", "components": [{"class": "Text", "settings": {"text": "Sam Lee"}}]}]},
    {"name": "MissedCallPanel", "active": false, "children": [
        {"name": "MissedCallText", "components": [{"class": "Text"}]}]}]})";

class RingingTest : public ::testing::Test {
protected:
    void SetUp() override {
        call::addClasses(rt.classes());
        rt.addScene("Call", kCallScene);
        rt.addScene("Menu", R"({"objects": [{"name": "MenuRoot"}]})");
        // A fatal failure here keeps the test body from running, so the tests can take the scene
        // as loaded.
        ASSERT_TRUE(rt->loadScene("Call"));
    }
    call::Ringing& ringing() { return rt.component<call::Ringing>("Call"); }
    bool missedShown() { return rt.object("MissedCallPanel").activeSelf(); }
    std::string scene() { return rt->scenes().activeSceneName(); }

    TestRuntime rt{0.1f};
};

TEST_F(RingingTest, UnansweredForItsSecondsItIsAMissedCallThenTheMenu) {
    rt->run(299);  // 29.9 s
    EXPECT_FALSE(missedShown());
    // The scene sets no vibrationPattern, so this is the component's default.
    EXPECT_EQ(rt->loggedDevice().vibration(), (std::vector<int>{1000, 500, 1000, 2500}));
    EXPECT_TRUE(rt->loggedDevice().screenKeptOn());
    rt->step();  // 30.0 s
    EXPECT_FALSE(rt->loggedDevice().vibration()) << "stopped with the ringing";
    EXPECT_FALSE(rt.object("IncomingPanel").activeSelf());
    ASSERT_TRUE(missedShown());
    // The name stands only in the CallerName text under IncomingPanel, so the message must have
    // taken it from there.
    EXPECT_EQ(rt.component<engine::Text>("MissedCallText").text(), "Missed call from Sam Lee");
    rt->run(29);  // 32.9 s
    EXPECT_EQ(scene(), "Call");
    rt->step();  // 33.0 s
    EXPECT_EQ(scene(), "Menu");
    EXPECT_FALSE(rt->loggedDevice().screenKeptOn()) << "the call is over";
    // The streamed at(0) is evaluated only when the check fails, so it is not reached with an
    // empty list.
    EXPECT_TRUE(rt.errors().empty()) << rt.errors().at(0);
}

TEST(RingingSettings, AVibrationPatternOutOfItsLimitsIsRefusedNamingThePlace) {
    for (const char* pattern : {"[]", "[1000, -1]", "[1000, 20000]"}) {
        SCOPED_TRACE(pattern);
        std::string scene = kCallScene;
        // 17 is the length of the replaced text, quotes included; the comma after it stays and
        // keeps the JSON valid. ringSeconds is then absent from the scene.
        scene.replace(scene.find(R"("ringSeconds": 30)"), 17, std::string(R"("vibrationPattern": )") + pattern);
        // A new runtime for each pattern, so an error left by the one before cannot satisfy the
        // checks.
        TestRuntime rt;
        call::addClasses(rt.classes());
        rt.addScene("Call", scene);
        EXPECT_FALSE(rt->loadScene("Call"));
        ASSERT_FALSE(rt.errors().empty());
        EXPECT_NE(rt.errors().back().find("/vibrationPattern"), std::string::npos) << rt.errors().back();
    }
}

TEST_F(RingingTest, TheWaitIsOnTheClockSoOneLongStallEndsIt) {
    // One frame longer than the 30 s of ringing: a wait that counted frames, or capped their
    // length, would not end here.
    rt.clock().setStep(45.0f);  // a page frozen for 45 s: one frame
    rt->step();
    EXPECT_TRUE(missedShown());
}

TEST_F(RingingTest, DeclineOrAnswerEndsTheRingingForGood) {
    struct Case {
        const char* name;
        void (call::Ringing::*press)();
        const char* sceneAfter;
    };
    for (const Case& c :
         {Case{"decline", &call::Ringing::decline, "Menu"}, Case{"answer", &call::Ringing::answer, "Call"}}) {
        SCOPED_TRACE(c.name);
        // Both rounds share one runtime and the first ends in Menu, so the call is loaded again to
        // have something ringing.
        ASSERT_TRUE(rt->loadScene("Call"));
        rt->run(10);
        (ringing().*c.press)();
        EXPECT_FALSE(rt->loggedDevice().vibration());
        // With the 10 frames before the press this makes 41 s, past the 33 s at which an
        // unanswered call would have reached the menu.
        rt->run(400);  // well past the missed call's time
        EXPECT_EQ(scene(), c.sceneAfter);
        // MissedCallPanel belongs to the Call scene and cannot be looked up once the menu is
        // active.
        if (scene() == "Call") {
            EXPECT_FALSE(missedShown());
        }
        const auto infos = rt.infos();
        // The log line is checked as well, since after a decline there is no panel left to look
        // at.
        EXPECT_EQ(std::count(infos.begin(), infos.end(), "missed call"), 0);
    }
}

}  // namespace
