/*
 * Reads the ad networks' settings from JSON over the defaults in the structs: an absent key leaves
 * its field as it was. A unit's behaviour is built in layers, from the struct's defaults through
 * the file's defaultUnit to the unit's own entry, and behaviourOf() later picks that entry or the
 * default.
 */
#include "adsim/network_settings.h"

#include <limits>

namespace adsim {

// The reference points into these settings, so it is good only while they live.
const UnitBehaviour& FirstSdkSettings::behaviourOf(std::string_view unitId) const {
    auto it = units.find(unitId);
    return it == units.end() ? defaultUnit : it->second;
}

namespace {

using checked_json::Cursor;

constexpr double kMaxSeconds = 3600.0;

void read(const Cursor& object, std::string_view key, double& out, double min, double max) {
    if (auto v = object.find(key)) out = v->number(min, max);
}

void read(const Cursor& object, std::string_view key, int& out) {
    if (auto v = object.find(key))
        out = static_cast<int>(v->whole(std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// The parameter out arrives by value, holding what the unit inherits, so the caller's base stays
// unchanged.
UnitBehaviour unit(const Cursor& j, UnitBehaviour out) {
    j.allowOnly({"fillRate", "loadLatencySeconds", "displayFailureRate", "loadErrorCode", "displayErrorCode"});
    read(j, "fillRate", out.fillRate, 0.0, 1.0);
    read(j, "loadLatencySeconds", out.loadLatencySeconds, 0.0, kMaxSeconds);
    read(j, "displayFailureRate", out.displayFailureRate, 0.0, 1.0);
    read(j, "loadErrorCode", out.loadErrorCode);
    read(j, "displayErrorCode", out.displayErrorCode);
    return out;
}

}  // namespace

AdNetworkSettings parseAdNetworkSettings(std::string_view text, const std::string& fileName) {
    const checked_json::Document document(text, fileName);
    const Cursor root = document.root();
    AdNetworkSettings s;
    root.allowOnly({"seed", "firstSdk", "secondSdk"});
    if (auto seed = root.find("seed"))
        s.seed = static_cast<std::uint32_t>(seed->whole(0, std::numeric_limits<std::uint32_t>::max()));
    if (auto first = root.find("firstSdk")) {
        first->allowOnly({"initLatencySeconds", "rewardedCloseDelaySeconds", "defaultUnit", "units"});
        read(*first, "initLatencySeconds", s.firstSdk.initLatencySeconds, 0.0, kMaxSeconds);
        read(*first, "rewardedCloseDelaySeconds", s.firstSdk.rewardedCloseDelaySeconds, 0.0, kMaxSeconds);
        // This has to come before units, whose entries start from its result: with a default of
        // fillRate 0.9 and latency 1.5, an entry holding only fillRate 0 keeps the latency 1.5.
        // The order of the keys in the file does not matter.
        if (auto defaultUnit = first->find("defaultUnit"))
            s.firstSdk.defaultUnit = unit(*defaultUnit, s.firstSdk.defaultUnit);
        if (auto units = first->find("units"))
            units->forEachMember([&](const std::string& id, const Cursor& u) {
                s.firstSdk.units[id] = unit(u, s.firstSdk.defaultUnit);
            });
    }
    if (auto second = root.find("secondSdk")) {
        second->allowOnly({"interstitial"});
        if (auto interstitial = second->find("interstitial"))
            s.secondSdk.interstitial = unit(*interstitial, s.secondSdk.interstitial);
    }
    return s;
}

AdNetworkSettings loadAdNetworkSettings(const std::filesystem::path& file) {
    return parseAdNetworkSettings(checked_json::readFile(file, kMaxAdSettingsBytes), file.string());
}

}  // namespace adsim
