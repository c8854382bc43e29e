/*
 * Joins both SDKs into one screen model and routes each tap to whatever covers the screen.
 */
#include "adsim/simulated_ads.h"

namespace adsim {

void addClasses(engine::ClassRegistry& classes) { classes.add<SecondSdkEventDispatch>("SecondSdkEventDispatch"); }

SimulatedAds::SimulatedAds(engine::Engine& engine, const AdNetworkSettings& settings, ads::AdDeployment deployment,
                           EventDelivery delivery)
    : engine_(engine),
      deployment_(std::move(deployment)),
      first_(settings, engine.log(), delivery),
      second_(settings, engine) {}

const AdScreen& SimulatedAds::screen() {
    // The first SDK empties the full-screen slot when it shows no ad, so it has to run before the
    // second, whose ad would otherwise be lost.
    first_.updateScreen(screen_);
    second_.updateScreen(screen_);
    return screen_;
}

bool SimulatedAds::tap(float x, float y) {
    const AdScreen& now = screen();
    if (now.debugger) {
        if (now.debugger->closeControl.contains({x, y})) first_.closeDebugger();
        return true;
    }
    if (now.fullScreen) {
        // The first SDK answers false when it shows nothing or its rewarded ad is not closable
        // yet; then the second is asked.
        if (now.fullScreen->closeControl.contains({x, y}) && !first_.closeFullScreenAd()) second_.closeFullScreenAd();
        return true;
    }
    return false;
}

}  // namespace adsim
