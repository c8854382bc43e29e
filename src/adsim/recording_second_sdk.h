// A second ad SDK for tests: records every call in order with its arguments, answers readiness
// as told, and raises its show-failed event when the test says (in the frame loop, as the real
// one does through its event-dispatch object). The facade's first use creates the
// event-dispatch object, a persistent scene object named ads::kEventDispatchObjectName.
#pragma once

#include <string>
#include <vector>

#include "platform/ads/second_sdk.h"
#include "platform/engine/services.h"

namespace adsim {

class RecordingSecondSdk final : public ads::SecondSdk, public ads::SecondSdkFacade {
public:
    explicit RecordingSecondSdk(engine::Objects& objects) : objects_(objects) {}

    ads::SecondSdkFacade& facade() override;
    void initialize(const std::string& appKey, const std::vector<std::string>& adUnits) override;
    bool isInterstitialReady() override;
    void loadInterstitial() override { calls_.push_back("loadInterstitial()"); }
    void showInterstitial(const std::string& placement) override {
        calls_.push_back("showInterstitial(" + placement + ")");
    }
    ads::SecondSdkEvents& events() override { return events_; }

    // Calls on the facade so far, each as "operation(arguments)".
    const std::vector<std::string>& calls() const { return calls_; }
    void clearCalls() { calls_.clear(); }
    void setInterstitialReady(bool ready) { ready_ = ready; }

private:
    engine::Objects& objects_;
    bool created_ = false;
    bool ready_ = false;
    std::vector<std::string> calls_;
    ads::SecondSdkEvents events_;
};

}  // namespace adsim
