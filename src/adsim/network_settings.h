// Settings of the simulated ad networks, loadable from a JSON file (the app's --ads option):
//
//   { "seed": 7,
//     "firstSdk": { "initLatencySeconds": 0.5, "rewardedCloseDelaySeconds": 5,
//                   "defaultUnit": { "fillRate": 0.9, "loadLatencySeconds": 1.5 },
//                   "units": { "0123abcd": { "fillRate": 0, "loadErrorCode": 101 } } },
//     "secondSdk": { "interstitial": { "fillRate": 1 } } }
//
// Every key is optional; unknown keys and out-of-range values are errors naming the file and
// the JSON path.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "checked_json/checked_json.h"
#include "platform/ads/records.h"

namespace adsim {

struct UnitBehaviour {
    double fillRate = 1.0;            // 0..1: the share of loads that end in an ad
    double loadLatencySeconds = 1.0;  // app seconds from the load request to its event
    double displayFailureRate = 0.0;  // 0..1: the share of shows of a ready ad that fail
    int loadErrorCode = ads::kErrorNoFill;
    int displayErrorCode = ads::kErrorDisplayFailed;
};

struct FirstSdkSettings {
    double initLatencySeconds = 0.5;
    double rewardedCloseDelaySeconds = 5.0;  // a rewarded ad can be closed after this
    UnitBehaviour defaultUnit;
    std::map<std::string, UnitBehaviour, std::less<>> units;  // by unit identifier

    const UnitBehaviour& behaviourOf(std::string_view unitId) const;
};

struct SecondSdkSettings {
    UnitBehaviour interstitial;
};

struct AdNetworkSettings {
    std::uint32_t seed = 1;  // the same seed repeats the same fills and failures
    FirstSdkSettings firstSdk;
    SecondSdkSettings secondSdk;
};

// A refused settings file; what() names the file and the JSON pointer.
using AdSettingsError = checked_json::FileError;

inline constexpr std::size_t kMaxAdSettingsBytes = std::size_t{1} << 20;  // 1 MiB

AdNetworkSettings parseAdNetworkSettings(std::string_view text, const std::string& fileName);
AdNetworkSettings loadAdNetworkSettings(const std::filesystem::path& file);

}  // namespace adsim
