// The second ad SDK over a simulated network. The facade's first use creates the event-dispatch
// object (a persistent scene object named ads::kEventDispatchObjectName carrying a
// SecondSdkEventDispatch); every frame that component ends the due load and raises the queued
// events. Main thread only. Loads before initialisation are refused with a logged warning.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "adsim/ad_screen.h"
#include "adsim/network_settings.h"
#include "adsim/simulated_unit.h"
#include "platform/ads/second_sdk.h"
#include "platform/engine/class_info.h"
#include "platform/engine/component.h"
#include "platform/engine/engine.h"

namespace adsim {

class SimulatedSecondSdk final : public ads::SecondSdk, public ads::SecondSdkFacade {
public:
    SimulatedSecondSdk(const AdNetworkSettings& settings, engine::Engine& engine);

    ads::SecondSdkFacade& facade() override;

    void initialize(const std::string& appKey, const std::vector<std::string>& adUnits) override;
    bool isInterstitialReady() override { return unit_.ready(); }
    void loadInterstitial() override;
    void showInterstitial(const std::string& placement) override;
    ads::SecondSdkEvents& events() override { return events_; }

    // Called by the event-dispatch object once per frame.
    void dispatchFrame();

    // Sets screen's full-screen ad while a placement shows (over the first SDK's); else leaves it.
    void updateScreen(AdScreen& screen) const;
    // The user closed the interstitial; false when none shows.
    bool closeFullScreenAd();

private:
    engine::Engine& engine_;
    SimulatedUnit unit_;
    bool created_ = false;
    bool initialized_ = false;
    std::optional<std::string> showingPlacement_;
    std::vector<ads::SecondSdkError> queued_;
    ads::SecondSdkEvents events_;
};

// The component of the event-dispatch object.
class SecondSdkEventDispatch : public engine::Component {
public:
    static void describe(engine::ClassBuilder<SecondSdkEventDispatch>&) {}

protected:
    void onFrame() override;
};

}  // namespace adsim
