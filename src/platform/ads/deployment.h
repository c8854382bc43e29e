// The app's deployment values for the first SDK, provided as a service. They are the defaults
// of the ad manager's key and banner unit; the key is a secret and is never logged in full.
#pragma once

#include <string>

namespace ads {

struct AdDeployment {
    std::string firstSdkKey;   // 86 letters, digits, '-' and '_'
    std::string bannerUnitId;  // 16 lower-case hexadecimal digits
};

}  // namespace ads
