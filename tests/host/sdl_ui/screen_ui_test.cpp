// Clicks on the desktop: the button seen on top gets them, a press and a release on the same
// one make a click, the space beside the canvas and pictures over a button take clicks away, a
// modal dialog takes them all, and the camera note takes those on it while it can ask (and says
// why a camera view shows nothing). A frame is drawn only when it would look different, by the
// scene, an overlay, a button held or let go, or the window.
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "adsim/install_ads.h"
#include "adsim/simulated_ads.h"
#include "host/desktop/permission_dialog.h"
#include "host/desktop/share_sheet.h"
#include "host/desktop/video.h"
#include "host/sdl_ui/ad_overlay.h"
#include "host/sdl_ui/camera_note.h"
#include "host/sdl_ui/screen_ui.h"
#include "runtime/camera/synthetic_cameras.h"
#include "step_and_draw.h"
#include "support/test_runtime.h"

namespace {

// A full-screen button at the back with a 200x200 one in the middle as its child (with an icon
// of its own), and a plain picture over the back one's top-left part. Each button shows its "...Hit" object.
constexpr const char* kScene = R"({"objects": [
  {"name": "Back", "components": [
     {"class": "RectTransform", "settings": {"anchorMin": [0, 0, 0], "anchorMax": [1, 1, 0], "size": [0, 0, 0]}},
     {"class": "Image"},
     {"class": "Button", "onClick": [{"object": "BackHit", "operation": "setActive", "argument": true}]}],
   "children": [
     {"name": "Top", "components": [
        {"class": "RectTransform", "settings": {"size": [200, 200, 0]}},
        {"class": "Image", "settings": {"color": "#ff0000"}},
        {"class": "Button", "onClick": [{"object": "TopHit", "operation": "setActive", "argument": true}]}],
      "children": [{"name": "TopIcon", "components": [
        {"class": "RectTransform", "settings": {"size": [60, 60, 0]}}, {"class": "Image"}]}]}]},
  {"name": "Cover", "components": [
     {"class": "RectTransform", "settings": {"anchorMin": [0.2, 0.2, 0], "anchorMax": [0.2, 0.2, 0], "size": [300, 300, 0]}},
     {"class": "Image"}]},
  {"name": "BackHit", "active": false},
  {"name": "TopHit", "active": false}]})";

class ScreenUiTest : public ::testing::Test {
protected:
    // A headless output of width x height pixels.
    void open(int width, int height) {
        video = std::make_unique<host::Video>(
            host::VideoSettings{.headless = true, .width = width, .height = height, .preferGl = false});
        canvas = std::make_unique<host::Canvas>(video->renderer());
        adsim::addClasses(rt.classes());
        rt.addScene("S", kScene);
        ASSERT_TRUE(rt->loadScene("S")) << rt.errors().at(0);
        ui = std::make_unique<host::ScreenUi>(rt.runtime(), *canvas, video->kind());
        // The overlays as the app stacks them: the ads, the share sheet, the system's dialog.
        ads.emplace(rt.runtime(), adSettings(), ads::AdDeployment{kAdKey, "00000000000000ab"},
                    adsim::EventDelivery::Polled);
        adsim::installAds(rt.runtime(), *ads);
        adOverlay = std::make_unique<host::AdOverlay>(*ads);
        ui->addOverlay(*adOverlay);
        share = std::make_unique<host::ShareSheetOverlay>(rt->log(), [](const std::string&) { return true; });
        ui->addOverlay(*share);
        dialog = std::make_unique<host::PermissionDialog>(rt->log());
        ui->addOverlay(*dialog);
        frame();
    }
    // Ads that start and load at once; a rewarded one can be closed after 3 s.
    static adsim::AdNetworkSettings adSettings() {
        adsim::AdNetworkSettings s;
        s.firstSdk.initLatencySeconds = 0.0;
        s.firstSdk.rewardedCloseDelaySeconds = 3.0;
        s.firstSdk.defaultUnit = {.fillRate = 1.0, .loadLatencySeconds = 0.0};
        return s;
    }
    inline static const std::string kAdKey = "fakecall-test-key_" + std::string(68, 'x');
    void frame() { testing_support::stepAndDraw(rt.runtime(), *video, *ui); }
    void click(host::Point down, host::Point up) {
        ui->pointerDown(down);
        ui->pointerUp(up);
    }
    void click(host::Point at) { click(at, at); }
    std::pair<bool, bool> hits() { return {rt.object("BackHit").activeSelf(), rt.object("TopHit").activeSelf()}; }

    testing_support::TestRuntime rt;
    std::optional<adsim::SimulatedAds> ads;
    std::unique_ptr<host::AdOverlay> adOverlay;
    std::unique_ptr<host::ShareSheetOverlay> share;
    std::unique_ptr<host::PermissionDialog> dialog;
    std::unique_ptr<host::Video> video;
    std::unique_ptr<host::Canvas> canvas;
    std::unique_ptr<host::ScreenUi> ui;
};

TEST_F(ScreenUiTest, TheButtonSeenOnTopGetsTheClick) {
    open(540, 960);
    struct Case {
        host::Point down, up;
        std::pair<bool, bool> want;  // back hit, top hit
    };
    const Case cases[] = {
        {{270, 480}, {270, 480}, {false, true}},   // the middle button's icon: the nearest button, not the back one
        {{108, 192}, {108, 192}, {false, false}},  // the picture over the back button takes it
        {{270, 480}, {50, 900}, {false, false}},   // pressed on one, released on another: no click
        {{50, 900}, {50, 900}, {true, false}},     // the back button where nothing covers it
    };
    for (const Case& c : cases) {
        rt.object("BackHit").setActive(false);
        rt.object("TopHit").setActive(false);
        click(c.down, c.up);
        EXPECT_EQ(hits(), c.want) << c.down.x << "," << c.down.y << " to " << c.up.x << "," << c.up.y;
    }
}

TEST_F(ScreenUiTest, ClicksBesideTheCanvasReachNothing) {
    open(1080, 960);  // the 3:4 canvas (720x960) sits in the middle
    click({100, 480});
    click({1000, 480});
    EXPECT_EQ(hits(), std::make_pair(false, false));
    click({540, 480});
    EXPECT_EQ(hits(), std::make_pair(false, true));
}

TEST_F(ScreenUiTest, TheDialogTakesEveryClickUntilAnswered) {
    open(540, 960);
    dialog->request(engine::kCameraPermission);
    frame();
    click({270, 480});
    EXPECT_EQ(hits(), std::make_pair(false, false)) << "the button under the dialog";
    EXPECT_FALSE(dialog->isGranted(engine::kCameraPermission));
    click({380, 562});  // Allow
    EXPECT_TRUE(dialog->isGranted(engine::kCameraPermission));
    EXPECT_FALSE(dialog->modal());
    frame();
    click({270, 480});
    EXPECT_EQ(hits(), std::make_pair(false, true));
}

TEST_F(ScreenUiTest, TheCameraNoteTakesTheClicksOnItWhileItCanAskAgain) {
    open(540, 960);
    runtime::RuntimeLog log;
    runtime::SyntheticCameras cameras(log);
    host::PermittedCameras permitted(cameras, *dialog);
    bool canAsk = true;
    int asked = 0;
    host::CameraNote note(permitted, host::CameraRefusal::InTheSettings,
                          {.possible = [&] { return canAsk; }, .ask = [&] { ++asked; }});
    ui->addOverlay(note);
    const auto texture = permitted.open(cameras.devices().at(0).name, 64, 64);
    texture->play();  // wanted, but the permission was never given
    frame();
    struct Case {
        const char* what;
        bool canAsk;
        host::Point at;
        int asked;
        bool sceneHit;
    };
    const Case cases[] = {
        {"on the note", true, {270, 160}, 1, false},
        {"beside the note", true, {270, 900}, 0, true},
        {"on a note that cannot ask", false, {270, 160}, 0, true},
    };
    for (const Case& c : cases) {
        canAsk = c.canAsk, asked = 0;
        rt.object("BackHit").setActive(false);
        click(c.at);
        EXPECT_EQ(asked, c.asked) << c.what;
        EXPECT_EQ(rt.object("BackHit").activeSelf(), c.sceneHit) << c.what;
    }
    dialog->request(engine::kCameraPermission);
    click({380, 562});  // Allow: the camera shows, the note goes
    canAsk = true, asked = 0;
    click({270, 160});
    EXPECT_EQ(asked, 0) << "granted: no note";
}

// What the note says: a scene shown now that looked for the cameras and found none is told so,
// whatever the permission; a refused camera, how the host lets it be allowed; nothing otherwise.
TEST_F(ScreenUiTest, TheCameraNoteSaysWhyACameraViewShowsNothing) {
    rt.addScene("Other", R"({"objects": []})");  // before the runtime is made
    open(540, 960);
    runtime::RuntimeLog log;
    runtime::SyntheticCameras present(log), absent(log, {});
    struct Case {
        const char* what;
        bool hasCamera, viewLooks, sceneLeft;
        host::CameraRefusal refusal;
        std::string_view says;
    };
    const Case cases[] = {
        {"no camera, a view looked", false, true, false, host::CameraRefusal::HeldForTheRun,
         "No camera found on this device."},
        {"no camera, looked in a scene since left", false, true, true, host::CameraRefusal::HeldForTheRun, ""},
        {"no camera, no view looked", false, false, false, host::CameraRefusal::HeldForTheRun, ""},
        {"refused on the desktop", true, true, false, host::CameraRefusal::HeldForTheRun,
         "No camera: Fake Call may not use it. Start the app again and allow the camera when it asks."},
        {"refused on the page", true, true, false, host::CameraRefusal::InTheSettings,
         "No camera: Fake Call may not use it. Allow the camera in the settings, then call again."},
        {"refused, looked in a scene since left", true, true, true, host::CameraRefusal::InTheSettings, ""},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(rt->loadScene("S"));
        host::PermittedCameras permitted(c.hasCamera ? present : absent, *dialog);
        permitted.followScenes(rt->scenes());
        host::CameraNote note(permitted, c.refusal);
        std::shared_ptr<engine::CameraTexture> view;
        if (c.viewLooks)  // as the call's camera view does
            if (const auto& devices = permitted.devices(); !devices.empty()) {
                view = permitted.open(devices.front().name, 64, 64);
                view->play();
            }
        if (c.sceneLeft) {
            ASSERT_TRUE(rt->loadScene("Other"));
            view.reset();
        }
        EXPECT_EQ(note.message(), c.says) << c.what;
        EXPECT_FALSE(note.clickable()) << c.what << ": nothing can ask again";
    }
}

TEST_F(ScreenUiTest, KeysAnswerTheDialogAndAnAnswerHoldsForTheRun) {
    open(540, 960);
    EXPECT_FALSE(ui->key(host::Key::Escape)) << "nothing to close";
    dialog->request(engine::kCameraPermission);
    EXPECT_TRUE(ui->key(host::Key::Escape));  // Deny
    EXPECT_FALSE(dialog->isGranted(engine::kCameraPermission));
    dialog->request(engine::kCameraPermission);
    EXPECT_FALSE(dialog->modal()) << "a denied permission is not asked again";
    EXPECT_EQ(rt.infos(), std::vector<std::string>{"permission dialog: android.permission.CAMERA denied"});
}

TEST_F(ScreenUiTest, DrawsOnlyWhenAFrameWouldLookDifferent) {
    open(540, 960);
    const host::Viewport v = video->viewport();
    adsim::SimulatedFirstSdk& adSdk = ads->firstSdk();
    adSdk.setSdkKey(kAdKey);
    adSdk.initialize({});
    rt->step();
    adSdk.loadRewardedAd("r");
    rt->step();
    auto windowEvent = [&](SDL_WindowEventID id) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = static_cast<Uint8>(id);
        return [this, e] { EXPECT_TRUE(ui->windowEvent(e)); };
    };
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"an object shown", [&] { rt.object("TopHit").setActive(true); }},
        {"a scene button held",
         [&] {
             ui->pointerDown({270, 480});
         }},
        {"the button let go elsewhere (no click)",
         [&] {
             ui->pointerUp({50, 900});
         }},
        {"the window shown", windowEvent(SDL_WINDOWEVENT_SHOWN)},
        {"the window exposed", windowEvent(SDL_WINDOWEVENT_EXPOSED)},
        {"the window resized", windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED)},
        {"the window restored", windowEvent(SDL_WINDOWEVENT_RESTORED)},
        {"the dialog up", [&] { dialog->request(engine::kCameraPermission); }},
        {"a dialog button held",
         [&] {
             ui->pointerDown({380, 562});
         }},
        {"the dialog answered",
         [&] {
             ui->pointerUp({380, 562});
         }},
        {"a redraw asked for", [&] { ui->redraw(); }},
        {"the share sheet shown", [&] { share->show({.text = "hello"}); }},
        {"the share sheet closed", [&] { EXPECT_TRUE(ui->key(host::Key::Escape)); }},
        {"a banner shown",
         [&] {
             adSdk.createBanner("b", ads::BannerPosition::BottomCentre);
             adSdk.showBanner("b");
         }},
        {"a rewarded ad up", [&] { adSdk.showRewardedAd("r"); }},
        {"its countdown a second on", [&] { rt->runFor(1.5); }},
    };
    for (const Case& c : cases) {
        rt->step();
        EXPECT_FALSE(ui->needsDraw(v)) << "before " << c.what;
        c.change();
        EXPECT_TRUE(ui->needsDraw(v)) << c.what;
        ui->draw(v);
        ui->endFrame();
    }
    SDL_Event moved{};
    moved.type = SDL_WINDOWEVENT;
    moved.window.event = SDL_WINDOWEVENT_MOVED;
    EXPECT_FALSE(ui->windowEvent(moved));
    EXPECT_FALSE(ui->needsDraw(v)) << "the window moved: its pixels are kept";
    EXPECT_TRUE(ui->needsDraw(host::viewportOf(270, 480))) << "another viewport";
    EXPECT_TRUE(ui->needsDraw(host::viewportOf(v.width, v.height, {.top = 40}))) << "other insets";
}

}  // namespace
