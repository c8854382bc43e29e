#include "host/desktop/video.h"

#include "host/sdl_ui/gl_rasteriser.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <vector>

namespace host {

namespace {

std::runtime_error sdlError(const std::string& what) { return std::runtime_error(what + ": " + SDL_GetError()); }

// Whether the machine has a GPU that GL could draw with: a DRM render node (Mesa's hardware
// drivers) or NVIDIA's own device. Without one, GL rasterises on the CPU.
bool gpuDevicePresent() {
    std::error_code error;
    if (std::filesystem::exists("/dev/nvidiactl", error)) return true;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error))
        if (entry.path().filename().string().starts_with("renderD")) return true;
    return false;
}

}  // namespace

Video::Video(const VideoSettings& settings) : headless_(settings.headless) {
    // The driver is chosen here, not left to SDL's fall-backs: offscreen when headless; in a
    // window, Wayland or X11 when their display is set (probing for one prints its own errors);
    // with neither, the screen itself through KMS/DRM (a console or a kiosk board).
    const bool x11 = std::getenv("DISPLAY") != nullptr, wayland = std::getenv("WAYLAND_DISPLAY") != nullptr;
    const bool console = !headless_ && !x11 && !wayland;
    if (headless_) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    else if (console) SDL_SetHint(SDL_HINT_VIDEODRIVER, "kmsdrm");
    else if (!wayland) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (console)
            throw std::runtime_error(std::string("no display to open a window on: neither DISPLAY nor WAYLAND_DISPLAY "
                                                 "is set, and the screen cannot be drawn on directly (KMS/DRM: ") +
                                     SDL_GetError() + "); run with --headless to render without one");
        throw sdlError("cannot start SDL video");
    }
    const std::string driver = SDL_GetCurrentVideoDriver();
    if (!headless_ && (driver == "offscreen" || driver == "dummy")) {  // SDL's fall-back: nothing would be seen
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error("no display to open a window on (SDL found only its " + driver +
                                 " driver); run headless to render without one");
    }

    // A GL that could only rasterise on the CPU is not even tried when it would be dropped: making
    // its context maps the rasteriser (some 50 MB resident), which stays after it is destroyed.
    const bool tryGl = settings.preferGl && (settings.requireGl || settings.acceptCpuGl || gpuDevicePresent());
    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI | (headless_ ? SDL_WINDOW_HIDDEN : SDL_WINDOW_RESIZABLE);
    if (settings.fullscreen && !headless_) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (tryGl) flags |= SDL_WINDOW_OPENGL;
    window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, settings.width,
                               settings.height, flags);
    if (!window_ && tryGl && !settings.requireGl)
        window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   settings.width, settings.height, flags & ~SDL_WINDOW_OPENGL);
    if (!window_) {
        const auto error = sdlError("cannot open a window");
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw error;
    }

    if (tryGl) {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
        const Uint32 glFlags = SDL_RENDERER_ACCELERATED | (headless_ ? 0 : SDL_RENDERER_PRESENTVSYNC);
        renderer_ = SDL_CreateRenderer(window_, -1, glFlags);
        if (renderer_) kind_ = RendererKind::Gl;
        if (renderer_ && !settings.acceptCpuGl && !settings.requireGl && glRasterisesOnCpu()) {
            SDL_DestroyRenderer(renderer_);
            renderer_ = nullptr;
        }
    }
    if (!renderer_ && !settings.requireGl) {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");  // the window's pixels in memory, not a GL texture
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        kind_ = RendererKind::Software;
    }
    if (!renderer_) {
        const auto error = sdlError(settings.requireGl ? "no GL renderer" : "no renderer");
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw error;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_, &info);
    vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

Video::~Video() {
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

int Video::refreshRate() const {
    SDL_DisplayMode mode{};
    if (SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0) return mode.refresh_rate;
    return 60;
}

int Video::outputWidth() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return w;
}

int Video::outputHeight() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return h;
}

float Video::pixelsPerPoint() const {
    int windowWidth = 0, windowHeight = 0;
    SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
    return windowWidth > 0 ? static_cast<float>(outputWidth()) / static_cast<float>(windowWidth) : 1.0f;
}

void Video::present(const std::optional<SDL_Rect>& area) {
    if (area && kind_ == RendererKind::Software && !headless_) {
        SDL_RenderFlush(renderer_);
        SDL_UpdateWindowSurfaceRects(window_, &*area, 1);
        return;
    }
    SDL_RenderPresent(renderer_);
}

void Video::saveScreenshot(const std::filesystem::path& file) const {
    const int w = outputWidth(), h = outputHeight();
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * h * 4);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ABGR8888, rgba.data(), w * 4) != 0)
        throw sdlError("cannot write the screenshot " + file.string());
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(w);
    image.height = static_cast<png_uint_32>(h);
    image.format = PNG_FORMAT_RGBA;
    // Written through our own stream: libpng's file writer removes a file it could not finish,
    // which may be a device (/dev/full). The flush and close are checked too: bytes that do not
    // fit on the disk fail only there.
    const auto failed = [&](const std::string& why) {
        return std::runtime_error("cannot write the screenshot " + file.string() + ": " + why);
    };
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (!out) throw failed(std::strerror(errno));
    const bool encoded = png_image_write_to_stdio(&image, out, 0, rgba.data(), w * 4, nullptr) != 0;
    const bool flushed = std::fflush(out) == 0 && !std::ferror(out);
    const int flushError = errno;
    if (std::fclose(out) != 0 && flushed) throw failed(std::strerror(errno));
    if (!flushed) throw failed(std::strerror(flushError));
    if (!encoded) throw failed(image.message);
}

}  // namespace host
