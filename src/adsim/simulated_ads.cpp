#include "adsim/simulated_ads.h"

namespace adsim {

void addClasses(engine::ClassRegistry& classes) { classes.add<SecondSdkEventDispatch>("SecondSdkEventDispatch"); }

SimulatedAds::SimulatedAds(runtime::Runtime& runtime, const AdNetworkSettings& settings, ads::AdDeployment deployment,
                           EventDelivery delivery)
    : deployment_(std::move(deployment)), first_(settings, runtime.log(), delivery), second_(settings, runtime) {
    runtime.provide<ads::FirstSdk>(first_);
    runtime.provide<ads::SecondSdk>(second_);
    runtime.provide<SimulatedSecondSdk>(second_);
    runtime.provide<ads::AdDeployment>(deployment_);
    runtime.addFrameHook([this, &runtime] { first_.advance(runtime.time().now()); });
}

const AdScreen& SimulatedAds::screen() {
    first_.describe(screen_);
    second_.describe(screen_);
    return screen_;
}

bool SimulatedAds::tap(float x, float y) {
    const AdScreen& now = screen();
    if (now.debugger) {
        if (now.debugger->closeControl.contains(x, y)) first_.closeDebugger();
        return true;
    }
    if (now.fullScreen) {
        if (now.fullScreen->closeControl.contains(x, y) && !first_.closeFullScreenAd()) second_.closeFullScreenAd();
        return true;
    }
    return false;
}

}  // namespace adsim
