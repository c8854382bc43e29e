// The first ad SDK: interstitial, rewarded and banner ads by unit identifier, privacy flags and a
// mediation debugger. Its operations are called on the main thread; it raises its events on a
// thread of its own, one at a time.
#pragma once

#include <string>
#include <vector>

#include "platform/ads/event.h"
#include "platform/ads/records.h"
#include "platform/engine/types.h"

namespace ads {

enum class BannerPosition { TopCentre, BottomCentre };

struct FirstSdkEvents {
    Event<SdkConfiguration> initialized;

    Event<std::string> interstitialLoaded;                            // unit
    Event<std::string, int> interstitialLoadFailed;                   // unit, error code
    Event<std::string, AdInfo> interstitialDisplayed;                 // unit, ad
    Event<std::string, ErrorInfo, AdInfo> interstitialDisplayFailed;  // unit, why, ad
    Event<std::string> interstitialHidden;                            // unit; the user closed it

    Event<std::string> rewardedAdLoaded;                                  // unit
    Event<std::string, int> rewardedAdLoadFailed;                         // unit, error code
    Event<std::string, int> rewardedAdDisplayFailed;                      // unit, error code
    Event<std::string> rewardedAdDisplayed;                               // unit
    Event<std::string> rewardedAdClicked;                                 // unit
    Event<std::string> rewardedAdHidden;                                  // unit; the user closed it
    Event<std::string, Reward> rewardedAdReceivedReward;                  // unit, reward
    Event<std::string, Reward, AdInfo> rewardedAdReceivedRewardWithInfo;  // the same, with the ad
};

class FirstSdk {
public:
    virtual ~FirstSdk() = default;

    // Start-up: the key, the two privacy flags, then initialise; `initialized` follows when ready.
    virtual void setSdkKey(const std::string& key) = 0;
    virtual void setAgeRestrictedUser(bool ageRestricted) = 0;
    virtual void setDoNotSell(bool doNotSell) = 0;
    // Unit identifiers to prepare; empty for none.
    virtual void initialize(const std::vector<std::string>& adUnitIds) = 0;

    // Every load ends in a loaded or a load-failed event; every show in displayed then hidden,
    // or in display-failed. An ad shows once.
    virtual void loadInterstitial(const std::string& unitId) = 0;
    virtual bool isInterstitialReady(const std::string& unitId) = 0;
    virtual void showInterstitial(const std::string& unitId) = 0;

    virtual void loadRewardedAd(const std::string& unitId) = 0;
    virtual bool isRewardedAdReady(const std::string& unitId) = 0;
    virtual void showRewardedAd(const std::string& unitId) = 0;

    // A banner is created once, then shown and hidden.
    virtual void createBanner(const std::string& unitId, BannerPosition position) = 0;
    virtual void setBannerBackgroundColor(const std::string& unitId, engine::Color color) = 0;
    virtual void showBanner(const std::string& unitId) = 0;
    virtual void hideBanner(const std::string& unitId) = 0;

    // A panel listing every unit with its state, and the privacy flags.
    virtual void showMediationDebugger() = 0;

    virtual FirstSdkEvents& events() = 0;
};

}  // namespace ads
