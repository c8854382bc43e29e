#include "adsim/network_settings.h"

#include <fmt/format.h>

#include <fstream>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <sstream>

namespace adsim {

const UnitBehaviour& FirstSdkSettings::behaviourOf(std::string_view unitId) const {
    auto it = units.find(unitId);
    return it == units.end() ? defaultUnit : it->second;
}

namespace {

using nlohmann::json;

class Reader {
public:
    explicit Reader(const std::string& fileName) : fileName_(fileName) {}

    [[noreturn]] void fail(const std::string& path, const std::string& what) const {
        throw AdSettingsError(fmt::format("{}: {}: {}", fileName_, path.empty() ? "/" : path, what));
    }

    const json& object(const json& j, const std::string& path, std::initializer_list<std::string_view> keys) const {
        if (!j.is_object()) fail(path, "expected an object");
        for (const auto& [key, value] : j.items()) {
            bool known = false;
            for (std::string_view k : keys) known = known || k == key;
            if (!known) fail(path + "/" + key, "unknown key");
        }
        return j;  // NOLINT(bugprone-return-const-ref-from-parameter): j is a node of the parsed document
    }

    void number(const json& j, const std::string& key, const std::string& path, double& out, double min,
                double max) const {
        if (!j.contains(key)) return;
        const json& v = j.at(key);
        if (!v.is_number()) fail(path + "/" + key, "expected a number");
        const double d = v.get<double>();
        if (d < min || d > max) fail(path + "/" + key, fmt::format("{} is outside {}..{}", d, min, max));
        out = d;
    }

    void integer(const json& j, const std::string& key, const std::string& path, int& out) const {
        if (!j.contains(key)) return;
        const json& v = j.at(key);
        if (!v.is_number_integer()) fail(path + "/" + key, "expected a whole number");
        out = v.get<int>();
    }

    UnitBehaviour unit(const json& j, const std::string& path, UnitBehaviour out) const {
        object(j, path, {"fillRate", "loadLatencySeconds", "displayFailureRate", "loadErrorCode", "displayErrorCode"});
        number(j, "fillRate", path, out.fillRate, 0.0, 1.0);
        number(j, "loadLatencySeconds", path, out.loadLatencySeconds, 0.0, 3600.0);
        number(j, "displayFailureRate", path, out.displayFailureRate, 0.0, 1.0);
        integer(j, "loadErrorCode", path, out.loadErrorCode);
        integer(j, "displayErrorCode", path, out.displayErrorCode);
        return out;
    }

private:
    const std::string& fileName_;
};

}  // namespace

AdNetworkSettings parseAdNetworkSettings(std::string_view text, const std::string& fileName) {
    const Reader r(fileName);
    json root;
    try {
        root = json::parse(text);
    } catch (const json::parse_error& e) {
        r.fail("", fmt::format("not JSON: {}", e.what()));
    }
    AdNetworkSettings s;
    r.object(root, "", {"seed", "firstSdk", "secondSdk"});
    if (root.contains("seed")) {
        if (!root["seed"].is_number_unsigned()) r.fail("/seed", "expected a whole number from 0");
        s.seed = root["seed"].get<std::uint32_t>();
    }
    if (root.contains("firstSdk")) {
        const json& first = r.object(root["firstSdk"], "/firstSdk",
                                     {"initLatencySeconds", "rewardedCloseDelaySeconds", "defaultUnit", "units"});
        r.number(first, "initLatencySeconds", "/firstSdk", s.firstSdk.initLatencySeconds, 0.0, 3600.0);
        r.number(first, "rewardedCloseDelaySeconds", "/firstSdk", s.firstSdk.rewardedCloseDelaySeconds, 0.0, 3600.0);
        if (first.contains("defaultUnit"))
            s.firstSdk.defaultUnit = r.unit(first["defaultUnit"], "/firstSdk/defaultUnit", s.firstSdk.defaultUnit);
        if (first.contains("units")) {
            if (!first["units"].is_object()) r.fail("/firstSdk/units", "expected an object");
            for (const auto& [id, unit] : first["units"].items())
                s.firstSdk.units[id] = r.unit(unit, "/firstSdk/units/" + id, s.firstSdk.defaultUnit);
        }
    }
    if (root.contains("secondSdk")) {
        const json& second = r.object(root["secondSdk"], "/secondSdk", {"interstitial"});
        if (second.contains("interstitial"))
            s.secondSdk.interstitial =
                r.unit(second["interstitial"], "/secondSdk/interstitial", s.secondSdk.interstitial);
    }
    return s;
}

AdNetworkSettings loadAdNetworkSettings(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw AdSettingsError(fmt::format("{}: cannot be read", file.string()));
    std::stringstream text;
    text << in.rdbuf();
    return parseAdNetworkSettings(text.str(), file.string());
}

}  // namespace adsim
