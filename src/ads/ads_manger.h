// The advertising manager: brings up the two ad SDKs when its scene loads, and offers the scene's
// buttons the interstitial waterfall (units 3, 2, 1, then the second SDK), the rewarded ad, the
// banner and the mediation debugger. Loads that fail are retried with a back-off of 2 to 64 seconds.
//
// The first SDK raises its events on its own thread; every handler of those events hands its
// work to the frame loop, holding the manager's own handle, which the frame loop resolves: the
// counters, delayed calls and SDK calls are touched only there, and never after a destroy.
// At destruction the manager removes its subscriptions from both SDKs.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ads/event.h"
#include "platform/ads/first_sdk.h"
#include "platform/ads/second_sdk.h"
#include "platform/engine/class_info.h"
#include "platform/engine/component.h"

namespace ads {

// "AdsManger" as written: scenes name the class so (see docs/ARCHITECTURE.md); keep the spelling.
class AdsManger : public engine::Component {
public:
    static AdsManger* Instance;  // the manager created most recently; nothing reads it

    std::string mySdkKey;          // the first SDK's key; left empty, the deployment's key
    std::string maxInter1;         // interstitial unit tried last
    std::string maxInter2;         // tried second
    std::string maxInter3;         // tried first, and loaded once already at start-up
    std::string rewardedAdUnitId;  // the rewarded unit (scenes: "RewardedadUnitId")
    std::string bannerAdUnitId;    // left empty, the deployment's banner unit
    // korrin*: the second SDK's settings under the names scenes bind them to.
    std::string korrinId;      // the second SDK's app key
    std::string korrinInter1;  // first ad-unit name of the second SDK; placement of the fallback show
    std::string korrinInter2;  // second ad-unit name; placement used after a failed show

private:
    int rewardedRetryAttempt_ = 0;      // rewarded load failures since the last rewarded load success
    int interstitialRetryAttempt_ = 0;  // interstitial load failures since the last interstitial load success

public:
    bool conex = false;  // read by nothing

    static void describe(engine::ClassBuilder<AdsManger>& c);

    void showBanner();
    void hideBanner();
    void testIntegration();
    void loadInters();
    bool isInterstitialAvailable();
    void showInterstitial();
    void initializeInterstitialAds();
    void onInterstitialAdShowFailed(const ads::SecondSdkError& error);
    void showRewardedVideo();
    void initializeRewardedAds();

protected:
    void onCreate() override;
    void onFirstFrame() override;
    void onDestroy() override;

private:
    engine::Routine initializeSdks();
    void onSdkInitialized();
    void setUpBanner();

    void loadInterstitials();
    void reloadInterstitials();  // the delayed call of the back-off
    void onInterstitialLoaded();
    void onInterstitialLoadFailed();
    void onInterstitialDisplayed(const std::string& unitId);
    void onInterstitialDisplayFailed(const std::string& unitId);
    void onInterstitialHidden();

    void loadRewardedAd();
    void reloadRewardedAd();  // the delayed call of the back-off
    void onRewardedAdLoaded();
    void onRewardedAdLoadFailed();
    void onRewardedAdDisplayFailed();

    // After a load failure: raises the counter, and schedules the reload operation after the
    // back-off delay unless a reload is pending already.
    void backOff(int& retryAttempt, bool& reloadPending, std::string_view reload);

    ads::FirstSdk& firstSdk();
    ads::SecondSdkFacade& secondSdk();

    // A first-SDK handler that runs `work` in the frame loop, if this manager still exists then.
    template <class... Args>
    std::function<void(const Args&...)> inFrameLoop(void (AdsManger::*work)());
    // The same for work that needs the event's unit identifier.
    template <class... Args>
    std::function<void(const std::string&, const Args&...)> inFrameLoopWithUnit(
        void (AdsManger::*work)(const std::string&));

    bool interstitialReloadPending_ = false;  // at most one back-off reload per flow
    bool rewardedReloadPending_ = false;
    std::vector<ads::Subscription> subscriptions_;
};

}  // namespace ads
