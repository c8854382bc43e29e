// SDL video: a window (or, headless, an offscreen one) and its renderer. The same renderer draws
// the window and the screenshots.
#pragma once

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "host/sdl_ui/renderer_kind.h"
#include "host/sdl_ui/viewport.h"

namespace host {

struct VideoSettings {
    bool headless = false;          // SDL's offscreen driver, set explicitly; nothing on screen
    int width = 540, height = 960;  // window size in screen coordinates
    bool fullscreen = false;        // a window the size of the screen (ignored when headless)
    bool preferGl = true;           // false: the software renderer
    bool requireGl = false;         // true: fail rather than fall back to software
    // false: a GL that rasterises on the CPU (Mesa's llvmpipe, softpipe) counts as no GL, since
    // SDL's software renderer then costs a third of its CPU.
    bool acceptCpuGl = true;
    std::string title = "Fake Call";
};

class Video {
public:
    // Throws std::runtime_error with SDL's message when no renderer can be made.
    explicit Video(const VideoSettings& settings);
    ~Video();
    Video(const Video&) = delete;
    Video& operator=(const Video&) = delete;

    SDL_Renderer* renderer() const { return renderer_; }
    SDL_Window* window() const { return window_; }
    RendererKind kind() const { return kind_; }
    bool headless() const { return headless_; }
    // Whether present() waits for the display.
    bool vsync() const { return vsync_; }
    // The display's refresh rate in Hz (60 when the display does not say).
    int refreshRate() const;

    // Output size in pixels (more than the window size on high-density displays).
    int outputWidth() const;
    int outputHeight() const;
    Viewport viewport() const { return viewportOf(outputWidth(), outputHeight()); }
    // Output pixels per window coordinate, for mouse positions.
    float pixelsPerPoint() const;

    // Shows what was drawn; area: only that part of the output changed (the software renderer's
    // window then sends only it to the display).
    void present(const std::optional<SDL_Rect>& area = std::nullopt);
    // Writes what the renderer holds now as a PNG; throws std::runtime_error naming the file.
    void saveScreenshot(const std::filesystem::path& file) const;

private:
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    RendererKind kind_ = RendererKind::Software;
    bool headless_ = false;
    bool vsync_ = false;
};

}  // namespace host
