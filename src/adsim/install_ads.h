// Wires the simulated ad networks into a runtime, as installAudio does the sound.
#pragma once

#include "adsim/simulated_ads.h"
#include "runtime/runtime.h"

namespace adsim {

// Provides ads::FirstSdk, ads::SecondSdk, adsim::SimulatedSecondSdk and ads::AdDeployment, and
// calls ads.frame() at the start of every frame. Call before scenes load; ads must outlive the
// runtime's frames.
void installAds(runtime::Runtime& runtime, SimulatedAds& ads);

}  // namespace adsim
