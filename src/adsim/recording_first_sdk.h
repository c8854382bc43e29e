// A first ad SDK for tests: records every call in order with its arguments and the thread it
// came from, answers the readiness questions as told, and raises nothing by itself: a test
// raises any event through events(), on whichever thread it chooses.
#pragma once

#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/ads/first_sdk.h"

namespace adsim {

class RecordingFirstSdk final : public ads::FirstSdk {
public:
    void setSdkKey(const std::string& key) override { record("setSdkKey(" + key + ")"); }
    void setAgeRestrictedUser(bool ageRestricted) override;
    void setDoNotSell(bool doNotSell) override;
    void initialize(const std::vector<std::string>& adUnitIds) override;
    void loadInterstitial(const std::string& unitId) override { record("loadInterstitial(" + unitId + ")"); }
    bool isInterstitialReady(const std::string& unitId) override;
    void showInterstitial(const std::string& unitId) override { record("showInterstitial(" + unitId + ")"); }
    void loadRewardedAd(const std::string& unitId) override { record("loadRewardedAd(" + unitId + ")"); }
    bool isRewardedAdReady(const std::string& unitId) override;
    void showRewardedAd(const std::string& unitId) override { record("showRewardedAd(" + unitId + ")"); }
    void createBanner(const std::string& unitId, ads::BannerPosition position) override;
    void setBannerBackgroundColor(const std::string& unitId, engine::Color color) override;
    void showBanner(const std::string& unitId) override { record("showBanner(" + unitId + ")"); }
    void hideBanner(const std::string& unitId) override { record("hideBanner(" + unitId + ")"); }
    void showMediationDebugger() override { record("showMediationDebugger()"); }
    ads::FirstSdkEvents& events() override { return events_; }

    // Calls so far, each as "operation(arguments)", e.g. "loadInterstitial(unit-3)".
    std::vector<std::string> calls() const;
    void clearCalls();
    // The threads that calls came from.
    std::set<std::thread::id> callingThreads() const;

    // Readiness answers; false until set. Shows leave them as they are.
    void setInterstitialReady(const std::string& unitId, bool ready);
    void setRewardedAdReady(const std::string& unitId, bool ready);
    // When set, initialize() raises the initialised event before it returns.
    void setInitializedAtOnce(bool atOnce) { initializedAtOnce_ = atOnce; }

private:
    void record(std::string call);

    mutable std::mutex mutex_;
    std::vector<std::string> calls_;
    std::set<std::thread::id> threads_;
    std::set<std::string> readyInterstitials_;
    std::set<std::string> readyRewarded_;
    bool initializedAtOnce_ = false;
    ads::FirstSdkEvents events_;
};

}  // namespace adsim
