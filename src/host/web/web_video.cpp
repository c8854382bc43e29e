#include "host/web/web_video.h"

#include <emscripten/html5.h>

#include "host/web/browser.h"

#include <cmath>
#include <cstdint>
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
    // The software renderer's frames go to the canvas by our own present (present()), as rows of
    // red, green, blue and an unused byte: SDL's window format here.
    const SDL_Surface* pixels = renderer_ && kind == RendererKind::Software ? SDL_GetWindowSurface(window_) : nullptr;
    if (!renderer_ ||
        (kind == RendererKind::Software && (!pixels || pixels->format->format != SDL_PIXELFORMAT_BGR888))) {
        const auto error = !renderer_ ? sdlError(kind == RendererKind::Gl ? "no WebGL renderer" : "no renderer")
                                      : std::runtime_error("the canvas's pixels are not red, green and blue bytes");
        SDL_DestroyRenderer(renderer_);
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

void WebVideo::present() {
    if (kind_ == RendererKind::Gl) {
        SDL_RenderPresent(renderer_);
        return;
    }
    SDL_RenderFlush(renderer_);
    const SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface) throw sdlError("cannot read the canvas's pixels");
    // The unused byte is the canvas's alpha: made opaque, in place, two pixels a word (SDL's own
    // present does it in a copy, in JavaScript). Rows are packed: the pitch of 4-byte pixels.
    auto* pairs = static_cast<std::uint64_t*>(surface->pixels);
    const std::size_t count = static_cast<std::size_t>(surface->w) * static_cast<std::size_t>(surface->h);
    for (std::size_t i = 0; i < count / 2; ++i) pairs[i] |= 0xff000000ff000000u;
    if (count % 2 != 0) static_cast<std::uint32_t*>(surface->pixels)[count - 1] |= 0xff000000u;
    fakecall_present_pixels(surface->pixels, surface->w, surface->h);
}

}  // namespace host
