// The frame both programs run: when a replay's actions happen, when the run ends (an action due
// at the end still happens), what Escape does, a press that finds nothing, and frames drawn only
// on change with the screenshots due written before they are shown.
#include "frame_driver.h"

#include <gtest/gtest.h>

#include <fstream>

#include "app_core.h"
#include "host/desktop/video.h"
#include "support/test_runtime.h"

namespace {

// A button that shows "Hit", a red square, when pressed.
constexpr const char* kScene = R"({"objects": [
  {"name": "Go", "components": [
     {"class": "RectTransform", "settings": {"size": [200, 200, 0]}},
     {"class": "Image"},
     {"class": "Button", "onClick": [{"object": "Hit", "operation": "setActive", "argument": true}]}]},
  {"name": "Hit", "active": false, "components": [
     {"class": "RectTransform", "settings": {"size": [100, 100, 0]}},
     {"class": "Image", "settings": {"color": [1, 0, 0, 1]}}]}]})";

// The runtime over that scene, a headless output and the screen, and a driver to run them.
struct Rig {
    Rig() {
        rt.addScene("S", kScene);  // before the runtime is made
        EXPECT_TRUE(rt->loadScene("S"));
        ui = std::make_unique<host::ScreenUi>(rt.runtime(), canvas, video.kind());
    }

    // A driver over this script and these screenshots.
    void drive(const std::string& script, const fakecall::DriverSettings& settings,
               std::vector<fakecall::Screenshot> shots = {}) {
        const auto file = rt.dir() / "script.txt";
        std::ofstream(file) << script;
        driver = std::make_unique<fakecall::FrameDriver>(
            rt.runtime(), *ui, fakecall::Replay::load(file, std::move(shots)), settings,
            fakecall::FrameOutput{
                .present = [this] { shown.push_back("present"); },
                .saveScreenshot = [this](const std::filesystem::path& f) { shown.push_back(f.filename().string()); }});
    }
    // Frames as the programs run them, until the run is over; false when an action stopped it.
    bool run() {
        for (int frame = 0; frame < 1000; ++frame) {
            if (!driver->performDue()) return false;
            driver->step(video.viewport());
            driver->drawIfChanged(video.viewport());
            if (!driver->goesOn()) return true;
        }
        ADD_FAILURE() << "the run did not end";
        return true;
    }
    double now() { return rt->time().now(); }
    bool hit() { return rt.object("Hit").activeSelf(); }

    testing_support::TestRuntime rt{0.1f};
    host::Video video{host::VideoSettings{.headless = true, .width = 108, .height = 192, .preferGl = false}};
    host::Canvas canvas{video.renderer()};
    std::unique_ptr<host::ScreenUi> ui;
    std::unique_ptr<fakecall::FrameDriver> driver;
    std::vector<std::string> shown;  // what the output was asked for, in order
};

TEST(FrameDriver, TheRunEndsAtItsTimeAndAnActionDueThenStillHappens) {
    struct Case {
        const char* name;
        fakecall::DriverSettings settings;
        double lastFrameEnd;  // app seconds
    };
    for (const Case& c : {Case{"with the replay", {.seconds = std::nullopt, .endsWithReplay = true}, 0.4},
                          Case{"at its seconds", {.seconds = 0.5, .endsWithReplay = true}, 0.5},
                          Case{"at the action's time", {.seconds = 0.3}, 0.4}}) {
        SCOPED_TRACE(c.name);
        Rig rig;
        rig.drive("0.3 press Go\n", c.settings);
        EXPECT_TRUE(rig.run());
        EXPECT_TRUE(rig.hit());
        EXPECT_NEAR(rig.now(), c.lastFrameEnd, 1e-4);
    }
}

TEST(FrameDriver, EscapeWithNothingToCloseEndsTheRunOnlyWhereItQuits) {
    for (const bool quits : {true, false}) {
        SCOPED_TRACE(quits ? "quits" : "goes on");
        Rig rig;
        rig.drive("0.2 key Escape\n0.4 press Go\n",
                  {.seconds = std::nullopt, .endsWithReplay = true, .escapeQuits = quits});
        EXPECT_EQ(rig.run(), !quits);
        EXPECT_TRUE(rig.driver->failure().empty());
        EXPECT_EQ(rig.hit(), !quits);
    }
}

TEST(FrameDriver, APressThatFindsNothingStopsTheRunNamingTheLine) {
    Rig rig;
    rig.drive("# first\n0.2 press Gone\n0.4 press Go\n", {.seconds = std::nullopt, .endsWithReplay = true});
    EXPECT_FALSE(rig.run());
    const std::string expected =
        (rig.rt.dir() / "script.txt").string() + ":2: no active object \"Gone\" with a button at 0.200 s";
    EXPECT_EQ(rig.driver->failure(), expected);
    EXPECT_EQ(rig.rt.errors(), std::vector<std::string>{expected});
    EXPECT_FALSE(rig.hit());
}

TEST(FrameDriver, DrawsOnlyOnChangeAndWritesDueScreenshotsBeforeShowingThem) {
    Rig rig;
    rig.drive("0.35 press Go\n", {.seconds = 1.0}, {{"late.png", 0.8}, {"early.png", 0.2}, {"also-early.png", 0.2}});
    EXPECT_TRUE(rig.run());
    EXPECT_EQ(rig.shown, (std::vector<std::string>{"present",                                 // the first frame
                                                   "early.png", "also-early.png", "present",  // by time, as given
                                                   "present",                                 // Hit shown
                                                   "late.png", "present"}));
    EXPECT_TRUE(rig.driver->screenshotsLeft().empty());
    EXPECT_EQ(rig.driver->presents(), 4u);
}

}  // namespace
