// The real scene files from assets/: pressing buttons by name moves between the screens.
#include <gtest/gtest.h>

#include "adsim/deployment_config.h"
#include "adsim/install_ads.h"
#include "adsim/simulated_ads.h"
#include "app_classes/app_classes.h"
#include "runtime/audio/audio_system.h"
#include "runtime/camera/synthetic_cameras.h"
#include "runtime/file_assets.h"
#include "runtime/runtime.h"

namespace {

class MenuToCall : public ::testing::Test {
protected:
    MenuToCall() { fakecall::addAppClasses(classes); }
    // The services the real screens use: pictures and sounds, cameras, audio and the ad networks.
    void provideServices() {
        app->setAssetLoader(&files);
        cameras = std::make_unique<runtime::SyntheticCameras>(app->log());
        runtime::useCameras(*app, *cameras);
        runtime::installAudio(*app, audio);
        ads = std::make_unique<adsim::SimulatedAds>(
            *app, adsim::AdNetworkSettings{},
            adsim::loadDeployment(std::filesystem::path(FAKECALL_SOURCE_DIR) / "config" / "deployment.json"));
        adsim::installAds(*app, *ads);
    }
    std::vector<std::string> log(runtime::LogLevel level) { return app->runtimeLog().texts(level); }

    const std::filesystem::path assets = std::filesystem::path(FAKECALL_SOURCE_DIR) / "assets";
    runtime::ClassTable classes;
    runtime::FixedStepClock clock{1.0f / 60.0f};
    runtime::FileAssets files{48000};
    runtime::AudioSystem audio;
    // Declared before the runtime: they go after the scenes that use them.
    std::unique_ptr<runtime::SyntheticCameras> cameras;
    std::unique_ptr<adsim::SimulatedAds> ads;
    std::unique_ptr<runtime::Runtime> app;
};

TEST_F(MenuToCall, EveryButtonOfBothScreensDoesItsJob) {
    runtime::RuntimeSettings settings;
    settings.assetsRoot = assets;
    settings.grantPermissions = false;
    app = std::make_unique<runtime::Runtime>(classes, runtime::SceneList::load(assets / "scenes" / "scenes.json"),
                                             clock, settings);
    app->runtimeLog().keepEntries(true);
    provideServices();
    ASSERT_TRUE(app->loadScene("Menu")) << app->runtimeLog().texts(runtime::LogLevel::Error).at(0);
    app->step();
    EXPECT_EQ(app->headlessPermissions().requests(), std::vector<std::string>{"android.permission.CAMERA"});

    for (const char* button : {"AdsButton", "BannerOnButton", "BannerOffButton", "Share", "Rate", "StartCall"})
        ASSERT_TRUE(app->press(button)) << button;
    app->step();
    EXPECT_EQ(app->scenes().activeSceneName(), "Call");
    EXPECT_EQ(app->recordingShareSheet().shown().size(), 1u);
    EXPECT_EQ(app->recordingAddresses().opened().size(), 1u);

    ASSERT_TRUE(app->press("AnswerButton"));
    app->runFor(2.1);
    EXPECT_TRUE(app->objects().find("Answer")) << "revealed two seconds after the answer button";

    ASSERT_TRUE(app->press("RestartButton"));
    app->step();
    EXPECT_FALSE(app->objects().find("Answer")) << "restart builds the screen afresh";

    ASSERT_TRUE(app->press("EndCallButton"));
    app->step();
    EXPECT_EQ(app->scenes().activeSceneName(), "Menu");
    EXPECT_TRUE(log(runtime::LogLevel::Error).empty()) << log(runtime::LogLevel::Error).at(0);
    const auto infos = log(runtime::LogLevel::Info);
    EXPECT_EQ(std::vector<std::string>(infos.begin(), infos.begin() + 4),
              (std::vector<std::string>{"ShowInter", "ShowBanner", "HideBanner", "ShowInter"}));
}

}  // namespace
