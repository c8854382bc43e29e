/*
 * Logs the facade's calls as text and answers readiness from a flag.
 */
#include "adsim/recording_second_sdk.h"

#include <fmt/format.h>

namespace adsim {

ads::SecondSdkFacade& RecordingSecondSdk::facade() {
    if (!created_) {
        // Set before create(), so a facade() call made during the creation does not create a
        // second object.
        created_ = true;
        objects_.create(std::string(ads::kEventDispatchObjectName), true);
    }
    return *this;
}

void RecordingSecondSdk::initialize(const std::string& appKey, const std::vector<std::string>& adUnits) {
    calls_.push_back(fmt::format("initialize({}, [{}])", appKey, fmt::join(adUnits, ", ")));
}

bool RecordingSecondSdk::isInterstitialReady() {
    calls_.push_back("isInterstitialReady()");
    return ready_;
}

}  // namespace adsim
