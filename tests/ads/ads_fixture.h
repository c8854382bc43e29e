// A runtime with one AdsManger on the object "Ads" over the two recording ad SDKs.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ads/ads_manger.h"
#include "ads/classes.h"
#include "adsim/recording_first_sdk.h"
#include "adsim/recording_second_sdk.h"
#include "platform/ads/deployment.h"
#include "support/test_runtime.h"

namespace ads_testing {

using Calls = std::vector<std::string>;

inline constexpr const char* kAllSettings =
    R"({"mySdkKey": "KEY", "maxInter1": "u1", "maxInter2": "u2", "maxInter3": "u3", "RewardedadUnitId": "r",
        "BanneradUnitId": "b", "korrinId": "kid", "korrinInter1": "k1", "korrinInter2": "k2"})";

// The same without a key or banner unit: the deployment's apply.
inline constexpr const char* kUnitSettings =
    R"({"maxInter1": "u1", "maxInter2": "u2", "maxInter3": "u3", "RewardedadUnitId": "r",
        "korrinId": "kid", "korrinInter1": "k1", "korrinInter2": "k2"})";

inline std::string adsScene(const std::string& settings) {
    return R"({"objects": [{"name": "Ads", "components": [{"class": "AdsManger", "settings": )" + settings + "}]}]}";
}

class AdsFixture : public ::testing::Test {
public:  // open to the table cases
    // Frames of a quarter second: every back-off delay is a whole number of frames.
    static constexpr float kFrame = 0.25f;

    void SetUp() override {
        ads::addClasses(rt.classes());
        rt.addScene("Ads", adsScene(kAllSettings));
        rt.addScene("AdsWithDeploymentDefaults", adsScene(kUnitSettings));
        rt.addScene("Other", R"({"objects": []})");
        second.emplace(rt->objects());
        rt->provide<ads::FirstSdk>(first);
        rt->provide<ads::SecondSdk>(*second);
        rt->provide<ads::AdDeployment>(deployment);
    }

    // Loads the scene and runs the start-up routine to its end (two frames).
    void start(const char* scene = "Ads") {
        ASSERT_TRUE(rt->loadScene(scene));
        rt->run(2);
    }
    // start(), then the initialised event, so the interstitial flow runs; calls are cleared.
    void startInitialised() {
        start();
        first.events().initialized.raise(ads::SdkConfiguration{});
        rt->step();
        clearCalls();
    }
    void clearCalls() {
        first.clearCalls();
        second->clearCalls();
    }
    ads::AdsManger& manager() { return rt.component<ads::AdsManger>("Ads"); }

    // Runs `raise` on a thread of its own, as the first SDK delivers its events, and waits for it.
    template <class F>
    static void onSdkThread(F raise) {
        std::thread(raise).join();
    }

    testing_support::TestRuntime rt{kFrame};
    adsim::RecordingFirstSdk first;
    std::optional<adsim::RecordingSecondSdk> second;
    ads::AdDeployment deployment{"DEPLOYED-KEY", "0123456789abcdef"};
};

}  // namespace ads_testing
