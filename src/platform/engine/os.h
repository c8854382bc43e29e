// Operating-system services: run-time permissions, the share sheet, the address opener and the
// device's controls (vibration, keeping the screen on, full screen).
#pragma once

#include <span>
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

// What makes a call felt and keeps it in view. Each call says what should hold from now on; asking
// for what holds already changes nothing. The runtime logs every change, on every host.
class DeviceControls {
public:
    virtual ~DeviceControls() = default;
    // Vibrates in the pattern (milliseconds: on, off, on, ...), over and over until stopVibrating().
    virtual void vibrate(std::span<const int> patternMilliseconds) = 0;
    virtual void stopVibrating() = 0;
    // true: the screen does not dim or lock; false: it may sleep again.
    virtual void keepScreenOn(bool on) = 0;
    // true: the app covers the whole screen; false: it is shown as before.
    virtual void setFullScreen(bool on) = 0;
};

}  // namespace engine
