// The app's deployment values for the first SDK (its key and the banner unit), read from a JSON
// file such as config/deployment.json:
//
//   { "firstSdkKey": "<86 letters, digits, '-' and '_'>", "bannerUnitId": "<16 hex digits>" }
//
// The environment variables FAKECALL_FIRST_SDK_KEY and FAKECALL_BANNER_UNIT_ID, when set,
// override the file. Every value, from the file or the environment, must have its form above;
// messages never repeat a value. The key is a secret: show it only through maskKey().
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/ads/deployment.h"

namespace adsim {

// Throws AdSettingsError naming the file and the JSON pointer, also for a value not in its form.
ads::AdDeployment parseDeployment(std::string_view text, const std::string& fileName);
// The file, then the environment. Throws AdSettingsError naming the file, or the variable whose
// value is not in its form.
ads::AdDeployment loadDeployment(const std::filesystem::path& file);

// 86 letters, digits, hyphens and underscores.
bool isWellFormedSdkKey(std::string_view key);
// The first four characters of a long key and its length; never the whole key.
std::string maskKey(std::string_view key);

}  // namespace adsim
