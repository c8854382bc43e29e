#include "host/web/web_video.h"

#include <emscripten/html5.h>

#include "host/web/browser.h"

#include <cmath>
#include <stdexcept>

namespace host {

namespace {

std::runtime_error sdlError(const std::string& what) { return std::runtime_error(what + ": " + SDL_GetError()); }

}  // namespace

WebVideo::WebVideo(RendererKind kind, const std::string& canvas) : canvas_(canvas), kind_(kind) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw sdlError("cannot start SDL video");
    // Sized in canvas pixels: the window's size is set from the page below, not by SDL.
    window_ = SDL_CreateWindow("Fake Call", 0, 0, 1, 1, kind == RendererKind::Gl ? SDL_WINDOW_OPENGL : 0);
    if (!window_) {
        const auto error = sdlError("cannot open the canvas");
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw error;
    }
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, kind == RendererKind::Gl ? "opengles2" : "software");
    renderer_ =
        SDL_CreateRenderer(window_, -1, kind == RendererKind::Gl ? SDL_RENDERER_ACCELERATED : SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        const auto error = sdlError(kind == RendererKind::Gl ? "no WebGL renderer" : "no renderer");
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw error;
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    fitToPage();
}

WebVideo::~WebVideo() {
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool WebVideo::fitToPage() {
    if (fakecall_page_changed() == 0) return false;
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size(canvas_.c_str(), &cssWidth, &cssHeight);
    const double ratio = emscripten_get_device_pixel_ratio();
    const int w = std::max(1, static_cast<int>(std::lround(cssWidth * ratio)));
    const int h = std::max(1, static_cast<int>(std::lround(cssHeight * ratio)));
    float insets[4] = {};
    fakecall_safe_area(insets);
    insets_ = {insets[0], insets[1], insets[2], insets[3]};
    if (w == width_ && h == height_) return false;
    width_ = w, height_ = h;
    SDL_SetWindowSize(window_, w, h);  // the canvas's pixels; its CSS size stays the page's
    return true;
}

void WebVideo::present() { SDL_RenderPresent(renderer_); }

}  // namespace host
