// The desktop's device controls: SDL's screen saver off while the screen is to stay on, the
// window's full screen while asked for (or for good under --fullscreen). A desktop has no
// vibration: the runtime's log line is all there is of it.
#pragma once

#include <SDL.h>

#include "platform/engine/os.h"

namespace host {

class WindowControls final : public engine::DeviceControls {
public:
    // fullscreenAlways: the window was opened full-screen and stays so. Lets the screen saver run
    // until a call keeps the screen on (SDL turns it off for every window by default).
    WindowControls(SDL_Window* window, bool fullscreenAlways);
    void vibrate(std::span<const int>) override {}
    void stopVibrating() override {}
    void keepScreenOn(bool on) override;
    void setFullScreen(bool on) override;

private:
    SDL_Window* window_;
    bool fullscreenAlways_;
};

}  // namespace host
