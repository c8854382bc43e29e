// The real scene files from assets/: pressing buttons by name moves between the screens, and
// their buttons keep apart and on the screen whatever its shape.
#include <gtest/gtest.h>

#include <algorithm>

#include "adsim/deployment_config.h"
#include "adsim/install_ads.h"
#include "adsim/simulated_ads.h"
#include "app_classes/app_classes.h"
#include "platform/engine/widgets.h"
#include "runtime/audio/audio_system.h"
#include "runtime/audio/microphone.h"
#include "runtime/button.h"
#include "runtime/callers/caller_files.h"
#include "runtime/camera/synthetic_cameras.h"
#include "runtime/file_assets.h"
#include "runtime/runtime.h"
#include "runtime/widgets/layout.h"
#include "runtime/widgets/widgets.h"
#include "support/temp_dir.h"

namespace {

// Runs the app headless on its scene files and plays it the way a user would. start() builds a
// runtime, hands it the services and loads the menu. The tests then press buttons by name, advance
// frames with step(), run() or runFor(), and read back the active scene, the objects present and
// the kept log. The class table, clock, file assets and audio belong to the fixture, so a test can
// build several runtimes in a row on them. Services go in before a scene is loaded.
class MenuToCall : public ::testing::Test {
protected:
    MenuToCall() { fakecall::addAppClasses(classes); }
    // The services the real screens use: pictures and sounds, cameras, audio and the ad networks.
    void provideServices() {
        // Needs app to be set already. When a test builds another runtime, the previous one is
        // gone by this point, so replacing cameras and ads below does not take them away from
        // scenes still using them.
        app->setAssetLoader(&files);
        cameras = std::make_unique<runtime::SyntheticCameras>(app->log());
        runtime::useCameras(*app, *cameras);
        runtime::installAudio(*app, audio);
        ads = std::make_unique<adsim::SimulatedAds>(
            *app, adsim::AdNetworkSettings{},
            adsim::loadDeployment(std::filesystem::path(FAKECALL_SOURCE_DIR) / "config" / "deployment.json"));
        adsim::installAds(*app, *ads);
    }
    // The app on the real scenes, on the menu after its first frame.
    void start(bool grantPermissions) {
        runtime::RuntimeSettings settings;
        settings.assetsRoot = assets;
        settings.grantPermissions = grantPermissions;
        app = std::make_unique<runtime::Runtime>(classes, runtime::SceneList::load(assets / "scenes" / "scenes.json"),
                                                 clock, settings);
        // Switched on before the services and the scene load, so that messages from loading can be
        // read back through log() too.
        app->runtimeLog().keepEntries(true);
        provideServices();
        ASSERT_TRUE(app->loadScene("Menu")) << app->runtimeLog().texts(runtime::LogLevel::Error).at(0);
        app->step();
    }
    std::vector<std::string> log(runtime::LogLevel level) { return app->runtimeLog().texts(level); }

    const std::filesystem::path assets = std::filesystem::path(FAKECALL_SOURCE_DIR) / "assets";
    runtime::ClassTable classes;
    // Shared by each runtime a test makes. A step changed with setStep() stays in force, so the
    // tests that change it do so after their last start().
    runtime::FixedStepClock clock{1.0f / 60.0f};
    runtime::FileAssets files{48000};
    runtime::AudioSystem audio;
    // Declared before the runtime: they go after the scenes that use them.
    std::unique_ptr<runtime::SyntheticCameras> cameras;
    std::unique_ptr<adsim::SimulatedAds> ads;
    std::unique_ptr<runtime::CallerFiles> callers;  // where a test keeps callers
    // Handed to the recorder below, so it is declared first and destroyed after it.
    runtime::ToneMicrophone tone;
    std::unique_ptr<runtime::MicrophoneRecorder> microphone;
    std::unique_ptr<runtime::Runtime> app;
};

// Upright bounds in screen pixels. Y grows downwards, so top is the smaller y and bottom the
// larger.
struct Box {
    std::string name;
    float left, top, right, bottom;
};

// The laid-out bounds of every button that is shown (its object and every ancestor active) and
// bound to something (not one that only keeps clicks from what lies under it), and the smallest
// font size of the texts shown.
void gatherButtons(runtime::Runtime& rt, runtime::ObjectNode& node, std::vector<Box>& boxes, float& smallestFont) {
    // Returning here skips the whole subtree, which is how an inactive ancestor hides its buttons.
    // Ancestors above the node the walk starts from are not looked at.
    if (!node.activeSelf()) return;
    if (const auto* text = node.getComponent<runtime::RuntimeText>(); text && !text->text().empty())
        smallestFont = std::min(smallestFont, text->fontSize);
    // The rectangle comes from the last Layout::update(), so that has to run before this walk. A
    // button without a rectangle is left out of the boxes.
    if (const auto* button = node.getComponent<runtime::Button>(); button && !button->bindings().empty())
        if (const runtime::ScreenRect* r = runtime::Layout::rectOf(node)) {
            // Starts as a box of no size at the first corner and grows over all of them, so the
            // corner order does not matter and a turned rectangle gets its enclosing box. Corners
            // (10,20), (110,20), (110,70), (10,70) give left 10, top 20, right 110, bottom 70.
            Box b{node.name(), r->corners[0].x, r->corners[0].y, r->corners[0].x, r->corners[0].y};
            for (const auto& p : r->corners)
                b.left = std::min(b.left, p.x), b.right = std::max(b.right, p.x), b.top = std::min(b.top, p.y),
                b.bottom = std::max(b.bottom, p.y);
            boxes.push_back(b);
        }
    // Children are held by handle, and one that no longer resolves to a node is passed over.
    for (engine::Handle child : node.children())
        if (runtime::ObjectNode* c = rt.world().node(child)) gatherButtons(rt, *c, boxes, smallestFont);
}

TEST_F(MenuToCall, EveryButtonOfBothScreensDoesItsJob) {
    start(false);
    // With permissions not granted up front, the first menu frame has asked for the camera, once
    // and for nothing else.
    EXPECT_EQ(app->headlessPermissions().requests(), std::vector<std::string>{"android.permission.CAMERA"});

    // All pressed within one frame, with StartCall last because it leaves the menu. The scene
    // change takes effect in the step after the loop.
    for (const char* button : {"AdsButton", "BannerOnButton", "BannerOffButton", "Share", "Rate", "StartCall"})
        ASSERT_TRUE(app->press(button)) << button;
    app->step();
    EXPECT_EQ(app->scenes().activeSceneName(), "Call");
    EXPECT_EQ(app->recordingShareSheet().shown().size(), 1u);
    EXPECT_EQ(app->recordingAddresses().opened().size(), 1u);

    ASSERT_TRUE(app->press("AnswerButton"));
    // At 60 frames a second this is 126 frames, six more than the two-second delay, so rounding in
    // the frame times cannot decide the result.
    app->runFor(2.1);
    EXPECT_TRUE(app->objects().find("Answer")) << "revealed two seconds after the answer button";

    ASSERT_TRUE(app->press("RestartButton"));
    app->step();
    EXPECT_FALSE(app->objects().find("Answer")) << "restart builds the screen afresh";

    ASSERT_TRUE(app->press("AnswerButton"));  // it rings again: the end-call button comes with the answer
    app->step();
    ASSERT_TRUE(app->press("EndCallButton"));
    app->step();
    EXPECT_EQ(app->scenes().activeSceneName(), "Menu");
    // The message is only evaluated when the expectation fails, and then the list has an entry, so
    // at(0) does not throw on an empty log.
    EXPECT_TRUE(log(runtime::LogLevel::Error).empty()) << log(runtime::LogLevel::Error).at(0);
    const auto infos = log(runtime::LogLevel::Info);
    // Compares the first four entries only, in the order of the presses. What the call screen logs
    // later does not matter here.
    EXPECT_EQ(std::vector<std::string>(infos.begin(), infos.begin() + 4),
              (std::vector<std::string>{"ShowInter", "ShowBanner", "HideBanner", "ShowInter"}));
}

// On a phone 1080 pixels wide (so one pixel is a third of a CSS pixel on a 360 CSS pixel wide
// one), from 4:3 to 22:9: no two buttons of a screen overlap, none leaves the screen, each is
// at least 144 pixels (48 CSS pixels) in both directions, and no text is set below 36 (12 CSS pixels).
// The callers' list is checked full (every row shown) and with room for a new caller.
TEST_F(MenuToCall, ButtonsKeepApartOnTheScreenAndBigEnoughToTouchAtEveryShape) {
    // Against a width of 1080 these are 4:3, 16:9, 20:9 and 22:9.
    for (const int height : {1440, 1920, 2400, 2640}) {
        SCOPED_TRACE("1080x" + std::to_string(height));
        runtime::RuntimeSettings settings;
        settings.assetsRoot = assets;
        settings.screenWidth = 1080, settings.screenHeight = height;
        // Ends the old runtime before the next is built, and before the callers, cameras and
        // microphone its scenes used are replaced below.
        app.reset();
        app = std::make_unique<runtime::Runtime>(classes, runtime::SceneList::load(assets / "scenes" / "scenes.json"),
                                                 clock, settings);
        provideServices();
        // A new folder for each height, so the callers saved for the previous shape do not count
        // towards the limit.
        const std::filesystem::path folder = testing_support::makeTempDir("fakecall-layout");
        callers = std::make_unique<runtime::CallerFiles>(runtime::CallerFilesSettings{
            .root = folder, .pictureSide = 460, .sampleRate = 48000, .sounds = {}, .changed = {}});
        engine::CallerDraft draft;
        // Fills the store to its limit, so that the callers' list is first seen with every row
        // taken. The draft is reused and only its name changes.
        for (int n = 1; n <= engine::kMaxSavedCallers; ++n) {
            draft.name = "Caller number " + std::to_string(n);
            ASSERT_EQ(callers->save("", draft), "");
        }
        app->provide<engine::CallerStore>(*callers);
        microphone = std::make_unique<runtime::MicrophoneRecorder>(tone, 48000, app->log());
        runtime::useMicrophone(*app, *microphone);
        ASSERT_TRUE(app->loadScene("Menu"));
        app->step();
        // panel: the object whose buttons are checked (a panel over the rest), else all of them.
        auto check = [&](const std::string& screen, const char* panel = nullptr) {
            runtime::Layout layout;
            layout.update(*app);
            std::vector<Box> boxes;
            // Starts at the largest size, so each shown text can only lower it. It stays there if
            // no text is found.
            float smallestFont = runtime::RuntimeText::kMaxFontSize;
            // An open panel lies over buttons that are still active beneath it. Walking from the
            // roots would report those as overlaps, so only the panel's own subtree is gathered.
            if (panel)
                gatherButtons(*app, *app->world().node(app->objects().find(panel)->handle()), boxes, smallestFont);
            else
                app->world().forEachRoot(
                    [&](runtime::ObjectNode& root) { gatherButtons(*app, root, boxes, smallestFont); });
            // Keeps the checks below from passing merely because nothing was gathered.
            EXPECT_GE(boxes.size(), 2u) << screen;
            EXPECT_GE(smallestFont, 36.0f) << screen;
            for (std::size_t i = 0; i < boxes.size(); ++i) {
                const Box& a = boxes[i];
                EXPECT_TRUE(a.left >= 0 && a.top >= 0 && a.right <= 1080 && a.bottom <= static_cast<float>(height))
                    << screen << ": " << a.name << " leaves the screen";
                EXPECT_GE(a.right - a.left, 144.0f) << screen << ": " << a.name;
                EXPECT_GE(a.bottom - a.top, 144.0f) << screen << ": " << a.name;
                // Starting at i + 1 compares each pair once and no button with itself.
                for (std::size_t j = i + 1; j < boxes.size(); ++j) {
                    const Box& b = boxes[j];
                    // The comparisons are strict, so buttons that only touch are apart: with a
                    // from 0 to 200 and b from 200 to 400, b.left < a.right is 200 < 200, which is
                    // false.
                    EXPECT_FALSE(a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom)
                        << screen << ": " << a.name << " overlaps " << b.name;
                }
            }
        };
        check("menu");
        ASSERT_TRUE(app->press("CallLater"));
        app->step();
        check("when it rings", "CallLaterPanel");
        // The panel is closed first, so the call is started from the plain menu.
        ASSERT_TRUE(app->press("CallLaterBack"));
        app->step();
        ASSERT_TRUE(app->press("StartCall"));
        app->step();
        check("ringing");
        ASSERT_TRUE(app->press("AnswerButton"));
        app->runFor(2.1);
        check("answered");

        struct Step {
            const char* press;
            const char* screen;  // what is checked after it; nullptr: nothing
            const char* panel = nullptr;
        };
        // The order matters, as each press relies on the screen the one before it left. The delete
        // has to be confirmed before NewCaller, because the list was full, and each cancel closes
        // its panel before the next button is used.
        const Step steps[] = {
            {"EndCallButton", nullptr},
            {"CallersButton", "callers, the list full"},
            {"Caller5Delete", "the question before a delete", "ConfirmDelete"},
            {"ConfirmDeleteYes", "callers, room for a new one"},
            {"NewCaller", "a caller's page"},
            {"TakePicture", "taking a picture", "CameraPanel"},
            {"CameraCancel", nullptr},
            {"Record", "recording a voice", "RecordPanel"},
            {"CancelRecording", nullptr},
        };
        for (const Step& step : steps) {
            ASSERT_TRUE(app->press(step.press)) << step.press;
            app->run(2);  // a scene loads at the end of a frame and starts on the next
            if (step.screen) check(step.screen, step.panel);
        }
        std::filesystem::remove_all(folder);
    }
}

TEST_F(MenuToCall, UnansweredForThirtySecondsTheCallIsMissedAndTheTimerNeverStarts) {
    start(true);
    ASSERT_TRUE(app->press("StartCall"));
    app->step();
    // The reference is kept across the frames below, to see the same source playing just before
    // the limit and silent at it.
    const auto& ringtone = app->objects().find("Ringtone")->requireComponent<engine::AudioSource>();
    // 29.9 seconds are 1794 frames and the 0.1 below adds 6, which makes the 1800 frames of thirty
    // seconds. The two calls therefore bracket the moment the call is missed.
    app->runFor(29.9);
    EXPECT_TRUE(ringtone.isPlaying());
    EXPECT_FALSE(app->objects().find("MissedCallPanel"));
    app->runFor(0.1);
    EXPECT_FALSE(ringtone.isPlaying());
    ASSERT_TRUE(app->objects().find("MissedCallText"));
    EXPECT_EQ(app->objects().find("MissedCallText")->requireComponent<engine::Text>().text(),
              "Missed call from Alex Morgan");
    // press() reports false for a button that cannot be pressed, which the tests use to show that
    // a screen has gone.
    EXPECT_FALSE(app->press("AnswerButton")) << "the ringing screen is gone";
    app->runFor(3.0);
    EXPECT_EQ(app->scenes().activeSceneName(), "Menu");
    const auto infos = log(runtime::LogLevel::Info);
    EXPECT_EQ(std::count(infos.begin(), infos.end(), "00:01"), 0) << "the call timer never counted";
}

TEST_F(MenuToCall, DeclineGoesBackToTheMenuAtOnceWithoutTheMissedCall) {
    start(true);
    ASSERT_TRUE(app->press("StartCall"));
    app->runFor(1.0);
    EXPECT_FALSE(app->press("EndCallButton")) << "the ringing screen has a decline button instead";
    ASSERT_TRUE(app->press("DeclineButton"));
    app->step();
    EXPECT_EQ(app->scenes().activeSceneName(), "Menu");
    // Longer than the thirty seconds after which an unanswered call is missed, so a countdown that
    // survived the decline would show up in the log.
    app->runFor(40.0);
    const auto infos = log(runtime::LogLevel::Info);
    EXPECT_EQ(std::count(infos.begin(), infos.end(), "missed call"), 0);
    EXPECT_TRUE(log(runtime::LogLevel::Error).empty()) << log(runtime::LogLevel::Error).at(0);
}

// Frames until the call screen is up, at most limit.
int framesUntilTheCall(runtime::Runtime& app, int limit) {
    // Counts the step that brings the call up, so a call appearing on the very next frame gives 1.
    // When the limit runs out first the result is -1.
    for (int frames = 1; frames <= limit; ++frames) {
        app.step();
        if (app.scenes().activeSceneName() == "Call") return frames;
    }
    return -1;
}

TEST_F(MenuToCall, AScheduledCallRingsOnTheFrameItIsDueAndNotBefore) {
    struct Case {
        const char* button;
        int frames;  // at 60 a second
    };
    // Ten seconds at 60 frames are 600 and thirty are 1800. No step is taken between the press and
    // the count, so the numbers are exact, and the limit of 2000 lies above the longest wait.
    for (const Case& c : {Case{"CallIn10s", 600}, Case{"CallIn30s", 1800}, Case{"CallNow", 1}}) {
        SCOPED_TRACE(c.button);
        start(true);
        ASSERT_TRUE(app->press("CallLater"));
        app->step();
        ASSERT_TRUE(app->press(c.button));
        EXPECT_EQ(framesUntilTheCall(*app, 2000), c.frames);
        EXPECT_TRUE(app->objects().find("IncomingPanel"));
    }
}

TEST_F(MenuToCall, TheWaitIsBlackATapShowsCancelForThreeSecondsAndCancelStopsTheCall) {
    start(true);
    ASSERT_TRUE(app->press("CallLater"));
    app->step();
    ASSERT_TRUE(app->press("CallIn10s"));
    app->step();
    EXPECT_FALSE(app->objects().find("CallLaterPanel")) << "the choices go with the choice";
    EXPECT_FALSE(app->objects().find("CancelCallButton"));
    ASSERT_TRUE(app->press("WaitingScreen"));
    // Just short of three seconds after the tap. The 0.2 below brings the total to 3.1, just past
    // it.
    app->runFor(2.9);
    EXPECT_TRUE(app->objects().find("CancelCallButton"));
    app->runFor(0.2);
    EXPECT_FALSE(app->objects().find("CancelCallButton")) << "hidden three seconds after the tap";
    // The cancel button is hidden again by now, so another tap has to bring it back before it can
    // be pressed.
    ASSERT_TRUE(app->press("WaitingScreen"));
    app->step();
    ASSERT_TRUE(app->press("CancelCallButton"));
    app->step();
    EXPECT_FALSE(app->objects().find("WaitingScreen"));
    // 1200 frames are twenty seconds, twice the wait that was chosen.
    EXPECT_EQ(framesUntilTheCall(*app, 1200), -1) << "a cancelled call never rings";
}

TEST_F(MenuToCall, AFrozenPageRingsOnItsFirstFramePastTheDueTime) {
    start(true);
    ASSERT_TRUE(app->press("CallLater"));
    app->step();
    ASSERT_TRUE(app->press("CallIn5min"));
    // 400 seconds exceed the 300 of the five-minute wait in a single step, so the call rings only
    // if the wait follows the clock and not the capped frame times.
    clock.setStep(400.0f);  // one frame after a long freeze, its frame time capped as a window's would be
    app->step();
    EXPECT_EQ(app->scenes().activeSceneName(), "Call");
}

TEST_F(MenuToCall, TheClockTimeChoiceStaysWithinTheRestOfTodayAndRingsAtThatTime) {
    struct Case {
        const char* button;
        int presses;
        const char* label;  // the headless day starts at noon
    };
    // The choice starts at 12:10 and moves five minutes a press. Five presses earlier would be
    // 11:45, already past at noon, so it stops at 12:01. 200 presses later would be 1000 minutes
    // on, past midnight, so it stops at 23:59.
    for (const Case& c : {Case{"ClockTimeLater", 0, "At 12:10"}, Case{"ClockTimeLater", 1, "At 12:15"},
                          Case{"ClockTimeEarlier", 5, "At 12:01"}, Case{"ClockTimeLater", 200, "At 23:59"}}) {
        SCOPED_TRACE(c.label);
        start(true);
        ASSERT_TRUE(app->press("CallLater"));
        for (int i = 0; i < c.presses; ++i) ASSERT_TRUE(app->press(c.button));
        // The label is read after a frame has run, so it shows the result of all the presses.
        app->step();
        EXPECT_EQ(app->objects().find("ClockTimeLabel")->requireComponent<engine::Text>().text(), c.label);
    }
    // At 12:15: rings on the first frame at or past it.
    start(true);
    ASSERT_TRUE(app->press("CallLater"));
    ASSERT_TRUE(app->press("ClockTimeLater"));
    ASSERT_TRUE(app->press("CallAtClockTime"));
    // 43200 + 900 = 44100 seconds into the day.
    const double due = 12 * 3600.0 + 15 * 60.0;
    // The loop ends at the first time at or past 44039. The frame before was earlier than that, so
    // a 60-second step lands below 44099 and cannot jump over the due time.
    clock.setStep(60.0f);  // long frames to near the time (the wait is on the clock), then short ones
    while (app->time().secondsIntoDay() < due - 61.0) app->step();
    // By the same reasoning this loop ends between 44099.5 and 44100, still before the due time.
    // The menu must be showing then, and the one step after it reaches the call.
    clock.setStep(0.5f);
    while (app->time().secondsIntoDay() < due - 0.5) app->step();
    EXPECT_EQ(app->scenes().activeSceneName(), "Menu");
    app->step();
    EXPECT_EQ(app->scenes().activeSceneName(), "Call");
}

// Stands in for the source of calls requested at start. takeCall() hands the call over and leaves
// nothing behind, so a second ask gets an empty optional.
struct OneRequest final : engine::StartRequests {
    std::optional<engine::RequestedCall> takeCall() override { return std::exchange(call, std::nullopt); }
    std::optional<engine::RequestedCall> call;
};

TEST_F(MenuToCall, ACallRequestedAtStartIsScheduledOnceOrRefusedByNameOnTheMenu) {
    struct Case {
        const char* name;
        const char* notice;  // empty: scheduled
    };
    // The two names differ only in case: a saved caller is matched exactly, and the refusal
    // repeats the name as it was asked for.
    for (const Case& c : {Case{"Alex Morgan", ""}, Case{"alex morgan", "No saved caller is named \"alex morgan\""}}) {
        SCOPED_TRACE(c.name);
        OneRequest request;
        request.call = engine::RequestedCall{.callerName = c.name, .inSeconds = 5.0f, .origin = "the link's call="};
        runtime::RuntimeSettings settings;
        settings.assetsRoot = assets;
        app = std::make_unique<runtime::Runtime>(classes, runtime::SceneList::load(assets / "scenes" / "scenes.json"),
                                                 clock, settings);
        app->runtimeLog().keepEntries(true);
        provideServices();
        // The runtime is built by hand here instead of through start(), because the request has to
        // be in place before the menu loads.
        app->provide<engine::StartRequests>(request);
        ASSERT_TRUE(app->loadScene("Menu"));
        app->step();
        // An empty notice marks the case in which the call is accepted.
        const bool scheduled = *c.notice == '\0';
        EXPECT_EQ(static_cast<bool>(app->objects().find("WaitingScreen")), scheduled);
        if (!scheduled) {
            ASSERT_TRUE(app->objects().find("Notice"));
            EXPECT_EQ(app->objects().find("Notice")->requireComponent<engine::Text>().text(), c.notice);
            // The warning puts the request's origin and a colon before the text shown on the menu,
            // so the log also tells where the request came from.
            EXPECT_EQ(log(runtime::LogLevel::Warning).back(), std::string("the link's call=: ") + c.notice);
            continue;
        }
        // Five seconds at 60 frames are 300. The count begins after the menu's first frame, the
        // one that took the request.
        EXPECT_EQ(framesUntilTheCall(*app, 400), 300);
        // Declining loads the menu a second time, which asks for a requested call again and finds
        // none.
        ASSERT_TRUE(app->press("DeclineButton"));
        app->step();
        EXPECT_FALSE(app->objects().find("WaitingScreen")) << "taken once: the menu after the call asks nothing";
    }
}

}  // namespace
