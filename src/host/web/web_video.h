// The page's canvas as SDL's window, drawn by SDL's renderer (WebGL, or its software one, whose
// pixels host.js's presentPixels puts on the canvas with a 2D context). The canvas holds as many
// pixels as it shows on the screen (its CSS size times the device pixel ratio), so the picture
// stays crisp on high-DPI screens; it follows the page's size, measured at the frame after the
// page says it may have changed.
#pragma once

#include <SDL.h>

#include <string>

#include "host/sdl_ui/renderer_kind.h"
#include "host/sdl_ui/viewport.h"

namespace host {

class WebVideo {
public:
    // canvas: the CSS selector of the page's canvas (SDL's emscripten backend draws to it).
    // Throws std::runtime_error with SDL's message when no renderer can be made.
    WebVideo(RendererKind kind, const std::string& canvas);
    ~WebVideo();
    WebVideo(const WebVideo&) = delete;
    WebVideo& operator=(const WebVideo&) = delete;

    SDL_Renderer* renderer() const { return renderer_; }
    RendererKind kind() const { return kind_; }

    // Sizes the canvas to its place on the page and reads the safe area's insets, when the page
    // may have changed since the last time; true when its size in pixels changed.
    bool fitToPage();
    int outputWidth() const { return width_; }
    int outputHeight() const { return height_; }
    // The whole canvas, the page's safe-area insets kept clear.
    Viewport viewport() const { return viewportOf(width_, height_, insets_); }

    void present();

private:
    std::string canvas_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    RendererKind kind_;
    int width_ = 0, height_ = 0;
    ScreenInsets insets_;
};

}  // namespace host
