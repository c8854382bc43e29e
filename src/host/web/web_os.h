// The browser's share sheet (the Web Share API, else the clipboard and a short note), its
// address opener (a new tab, without a way back to this page) and its device controls
// (navigator.vibrate, the screen wake lock, the Fullscreen API).
#pragma once

#include "platform/engine/os.h"
#include "platform/engine/services.h"

namespace host {

class WebShareSheet final : public engine::ShareSheet {
public:
    explicit WebShareSheet(engine::Log& log) : log_(log) {}
    // An empty text is the desktop's logged warning and shows nothing.
    void show(const engine::ShareRequest& request) override;

private:
    engine::Log& log_;
};

class WebAddressOpener final : public engine::AddressOpener {
public:
    explicit WebAddressOpener(engine::Log& log) : log_(log) {}
    // An empty address is the desktop's logged warning.
    void open(std::string_view address) override;

private:
    engine::Log& log_;
};

class WebDeviceControls final : public engine::DeviceControls {
public:
    void vibrate(std::span<const int> patternMilliseconds) override;
    void stopVibrating() override;
    void keepScreenOn(bool on) override;
    void setFullScreen(bool on) override;
};

}  // namespace host
