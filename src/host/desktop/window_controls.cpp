/*
 * Turns device requests into SDL calls on a window it does not own.
 */
#include "host/desktop/window_controls.h"

namespace host {

WindowControls::WindowControls(SDL_Window* window, bool fullscreenAlways)
    : window_(window), fullscreenAlways_(fullscreenAlways) {
    SDL_EnableScreenSaver();
}

void WindowControls::keepScreenOn(bool on) {
    if (on) SDL_DisableScreenSaver();
    else SDL_EnableScreenSaver();
}

void WindowControls::setFullScreen(bool on) {
    // With fullscreenAlways_ set, even a request to leave keeps full screen.
    SDL_SetWindowFullscreen(window_, on || fullscreenAlways_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

}  // namespace host
