// Any text gives simulated ad network settings and deployment values within their documented
// ranges and forms, or an AdSettingsError that names the file: nothing else escapes.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "adsim/deployment_config.h"
#include "adsim/network_settings.h"

namespace {

const std::string kFileName = "fuzz.json";

// Rates must lie in 0 to 1 and the latency in 0 to 3600 seconds, ends included. A NaN fails every
// comparison, so it counts as out of range too.
bool inRange(const adsim::UnitBehaviour& u) {
    return u.fillRate >= 0.0 && u.fillRate <= 1.0 && u.displayFailureRate >= 0.0 && u.displayFailureRate <= 1.0 &&
           u.loadLatencySeconds >= 0.0 && u.loadLatencySeconds <= 3600.0;
}

bool namesTheFile(const adsim::AdSettingsError& e) { return std::string_view(e.what()).starts_with(kFileName + ": "); }

// Only AdSettingsError is caught; any other exception leaves the fuzzer's entry point and ends the
// run as a crash, just as abort does.
void networkSettings(std::string_view text) {
    try {
        const adsim::AdNetworkSettings s = adsim::parseAdNetworkSettings(text, kFileName);
        if (!inRange(s.firstSdk.defaultUnit) || !inRange(s.secondSdk.interstitial)) std::abort();
        for (const auto& [id, unit] : s.firstSdk.units)
            if (!inRange(unit)) std::abort();
    } catch (const adsim::AdSettingsError& e) {
        if (!namesTheFile(e)) std::abort();
    }
}

void deployment(std::string_view text) {
    try {
        const ads::AdDeployment d = adsim::parseDeployment(text, kFileName);
        // The deployment must hold a well-formed key and a banner unit of exactly 16 characters,
        // whatever the text was.
        if (!adsim::isWellFormedSdkKey(d.firstSdkKey) || d.bannerUnitId.size() != 16) std::abort();
    } catch (const adsim::AdSettingsError& e) {
        if (!namesTheFile(e)) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The view covers the raw bytes, with no terminating zero, and may be empty. Both parsers get
    // the same input independently.
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    networkSettings(text);
    deployment(text);
    return 0;
}
