// The menu's actions: camera permission on creation, scene changes, share, rate, log-only ads.
#include <gtest/gtest.h>

#include "menu/classes.h"
#include "menu/open_scenes.h"
#include "support/test_runtime.h"

using testing_support::TestRuntime;

namespace {

// Loads a small menu screen in a headless runtime that refuses permission requests, calls the
// menu's actions directly, and reads back what the services, the log and the active scene show.
// SetUp only registers the classes and both scenes; each test loads "Menu" itself, so it can
// change the permissions first.
constexpr const char* kMenu =
    R"({"objects": [{"name": "Menu", "components": [{"class": "OpenScenes"}, {"class": "showbanner"}]}]})";

runtime::RuntimeSettings refusingPermissions() {
    runtime::RuntimeSettings settings;
    // Keeps the permission missing after a request, so a reloaded menu finds it missing again and
    // asks a second time.
    settings.grantPermissions = false;
    return settings;
}

class OpenScenesTest : public ::testing::Test {
protected:
    void SetUp() override {
        menu::addClasses(rt.classes());
        rt.addScene("Menu", kMenu);
        rt.addScene("Other", R"({"objects": []})");
    }
    // Looked up on every call, so after a reload it gives the new screen's component; a kept
    // reference would point at the old one.
    menu::OpenScenes& menuComponent() { return rt.component<menu::OpenScenes>("Menu"); }
    std::size_t objectCount() { return rt.objectCount(); }
    TestRuntime rt{0.1f, refusingPermissions()};
};

TEST_F(OpenScenesTest, PermissionAlreadyGrantedMakesNoRequestAndNoObject) {
    // Granted before the load, because the component asks when it is created.
    rt->headlessPermissions().grant("android.permission.CAMERA");
    ASSERT_TRUE(rt->loadScene("Menu"));
    rt->step();
    EXPECT_TRUE(rt->headlessPermissions().requests().empty());
    EXPECT_EQ(objectCount(), 1u);
}

TEST_F(OpenScenesTest, EachCreationWithoutPermissionRequestsOnceAndMakesOneEmptyObject) {
    ASSERT_TRUE(rt->loadScene("Menu"));
    rt->step();
    EXPECT_EQ(rt->headlessPermissions().requests(), std::vector<std::string>{"android.permission.CAMERA"});
    // One object from the scene's JSON and one made along with the request.
    ASSERT_EQ(objectCount(), 2u);

    // Reloading the same screen makes a new component that asks again (the user refused).
    menuComponent().openScene("Menu");
    rt->step();
    rt->step();
    EXPECT_EQ(rt->headlessPermissions().requests().size(), 2u);
    EXPECT_EQ(objectCount(), 2u) << "the old empty object went with its scene";
    EXPECT_EQ(rt.infos(), std::vector<std::string>{"ShowInter"});
}

TEST_F(OpenScenesTest, OpenSceneLoadsTheNamedSceneThenLogs) {
    ASSERT_TRUE(rt->loadScene("Menu"));
    rt->step();
    menuComponent().openScene("Other");
    // Read before the step, so the line must be logged within the call itself; the active scene is
    // checked only after a frame.
    EXPECT_EQ(rt.infos(), std::vector<std::string>{"ShowInter"});
    rt->step();
    EXPECT_EQ(rt->scenes().activeSceneName(), "Other");
}

TEST_F(OpenScenesTest, ShareAndRateHandOverEmptyTexts) {
    ASSERT_TRUE(rt->loadScene("Menu"));
    menuComponent().share();
    menuComponent().share();
    menuComponent().rateUs();
    ASSERT_EQ(rt->recordingShareSheet().shown().size(), 2u);
    EXPECT_EQ(rt->recordingShareSheet().shown()[1].text, "");
    EXPECT_EQ(rt->recordingAddresses().opened(), std::vector<std::string>{""});
    // Two shares and one rating make three warnings, yet each call is still recorded.
    EXPECT_EQ(rt.warnings().size(), 3u) << "an empty text is the services' warning";
}

TEST_F(OpenScenesTest, AdButtonsOnlyLog) {
    ASSERT_TRUE(rt->loadScene("Menu"));
    menuComponent().showAds();
    menuComponent().showBanner();
    menuComponent().hideBanner();
    // showAds logs the same line as openScene does.
    EXPECT_EQ(rt.infos(), (std::vector<std::string>{"ShowInter", "ShowBanner", "HideBanner"}));
}

}  // namespace
