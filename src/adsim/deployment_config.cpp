#include "adsim/deployment_config.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "adsim/network_settings.h"

namespace adsim {

namespace {

constexpr std::size_t kSdkKeyLength = 86;

std::string readText(const std::string& fileName, const nlohmann::json& root, const char* key) {
    if (!root.contains(key)) throw AdSettingsError(fmt::format("{}: /{}: missing", fileName, key));
    if (!root[key].is_string()) throw AdSettingsError(fmt::format("{}: /{}: expected a text", fileName, key));
    return root[key].get<std::string>();
}

}  // namespace

ads::AdDeployment parseDeployment(std::string_view text, const std::string& fileName) {
    nlohmann::json root;
    try {
        root = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        throw AdSettingsError(fmt::format("{}: /: not JSON: {}", fileName, e.what()));
    }
    if (!root.is_object()) throw AdSettingsError(fmt::format("{}: /: expected an object", fileName));
    for (const auto& [key, value] : root.items())
        if (key != "firstSdkKey" && key != "bannerUnitId")
            throw AdSettingsError(fmt::format("{}: /{}: unknown key", fileName, key));
    return {readText(fileName, root, "firstSdkKey"), readText(fileName, root, "bannerUnitId")};
}

ads::AdDeployment loadDeployment(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw AdSettingsError(fmt::format("{}: cannot be read", file.string()));
    std::stringstream text;
    text << in.rdbuf();
    ads::AdDeployment deployment = parseDeployment(text.str(), file.string());
    if (const char* key = std::getenv("FAKECALL_FIRST_SDK_KEY")) deployment.firstSdkKey = key;
    if (const char* unit = std::getenv("FAKECALL_BANNER_UNIT_ID")) deployment.bannerUnitId = unit;
    return deployment;
}

bool isWellFormedSdkKey(std::string_view key) {
    return key.size() == kSdkKeyLength && std::all_of(key.begin(), key.end(), [](char c) {
               return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                      c == '_';
           });
}

std::string maskKey(std::string_view key) {
    const std::string_view shown = key.size() >= 16 ? key.substr(0, 4) : std::string_view{};
    return fmt::format("{}…({} characters)", shown, key.size());
}

}  // namespace adsim
