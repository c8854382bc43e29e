/*
 * Offers the second SDK both as its interface and as its simulated class, and has each frame
 * advance the ads.
 */
#include "adsim/install_ads.h"

namespace adsim {

void installAds(runtime::Runtime& runtime, SimulatedAds& ads) {
    runtime.provide<ads::FirstSdk>(ads.firstSdk());
    runtime.provide<ads::SecondSdk>(ads.secondSdk());
    runtime.provide<SimulatedSecondSdk>(ads.secondSdk());
    runtime.provide<ads::AdDeployment>(ads.deployment());
    runtime.addFrameHook([&ads] { ads.frame(); });
}

}  // namespace adsim
