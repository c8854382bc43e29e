// Operating-system services: run-time permissions, the share sheet and the address opener.
#pragma once

#include <string>
#include <string_view>

namespace engine {

inline constexpr std::string_view kCameraPermission = "android.permission.CAMERA";

class Permissions {
public:
    virtual ~Permissions() = default;
    virtual bool isGranted(std::string_view permission) const = 0;
    // Returns at once; the system's dialog answers on a later frame. An answer holds for the run.
    virtual void request(std::string_view permission) = 0;
};

struct ShareRequest {
    std::string text;
};

class ShareSheet {
public:
    virtual ~ShareSheet() = default;
    // Shows the sheet for the request. An empty text is a logged warning and nothing else.
    virtual void show(const ShareRequest& request) = 0;
};

class AddressOpener {
public:
    virtual ~AddressOpener() = default;
    // Opens the address with the system's handler for it. An empty address is a logged warning.
    virtual void open(std::string_view address) = 0;
};

}  // namespace engine
