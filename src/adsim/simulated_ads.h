// The two simulated ad SDKs, over the engine's interfaces. The app wires them into its runtime:
//
//   adsim::addClasses(classes);                  // with the other classes, before the runtime
//   runtime::Runtime app(classes, ...);
//   adsim::SimulatedAds ads(app, adsim::loadAdNetworkSettings(file),
//                           adsim::loadDeployment("config/deployment.json"));
//   adsim::installAds(app, ads);                 // adsim/install_ads.h
//   ... each drawn frame: draw ads.screen(); a tap at (x, y) in screen fractions: ads.tap(x, y)
//
// Keep the object alive while the runtime steps.
#pragma once

#include "adsim/ad_screen.h"
#include "adsim/network_settings.h"
#include "adsim/simulated_first_sdk.h"
#include "adsim/simulated_second_sdk.h"
#include "platform/ads/deployment.h"
#include "platform/engine/class_info.h"
#include "platform/engine/engine.h"

namespace adsim {

// Registers the component of the second SDK's event-dispatch object.
void addClasses(engine::ClassRegistry& classes);

class SimulatedAds {
public:
    // The engine gives the log, the time and the second SDK's event-dispatch object; delivery:
    // who raises the first SDK's events (see SimulatedFirstSdk).
    SimulatedAds(engine::Engine& engine, const AdNetworkSettings& settings, ads::AdDeployment deployment,
                 EventDelivery delivery = EventDelivery::OwnThread);

    SimulatedFirstSdk& firstSdk() { return first_; }
    SimulatedSecondSdk& secondSdk() { return second_; }
    ads::AdDeployment& deployment() { return deployment_; }
    // Main thread, once at the start of every frame: ends the first SDK's work that is due.
    void frame() { first_.advance(engine_.time().now()); }

    // What the user sees now: one model, brought up to date at each call.
    const AdScreen& screen();
    // A tap at screen fractions. The debugger panel, else a full-screen ad, takes every tap and
    // closes when the tap hits its close control. False when neither covers the screen.
    bool tap(float x, float y);
    // Blocks until the first SDK has delivered every event raised so far.
    void waitUntilDelivered() { first_.waitUntilDelivered(); }

private:
    engine::Engine& engine_;
    ads::AdDeployment deployment_;
    SimulatedFirstSdk first_;
    SimulatedSecondSdk second_;
    AdScreen screen_;
};

}  // namespace adsim
