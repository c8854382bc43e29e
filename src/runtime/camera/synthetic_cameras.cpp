#include "runtime/camera/synthetic_cameras.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

namespace runtime {
namespace {

constexpr double kFrameSeconds = 1.0 / 30.0;

struct Rgb {
    std::uint8_t r, g, b;
};

// The upright picture at (u, v) of a uw x uh picture: a gradient, a white bar that crosses it
// every two seconds, and the red marker: a square in the top-left corner with an arm along the top.
Rgb uprightPixel(int u, int v, int uw, int uh, int barLeft, int barWidth, int marker) {
    if ((u < marker && v < marker) || (v < marker / 3 && u < uw / 2)) return {230, 20, 20};
    if (u >= barLeft && u < barLeft + barWidth) return {240, 240, 240};
    return {static_cast<std::uint8_t>(30 + 90 * u / uw), static_cast<std::uint8_t>(30 + 90 * v / uh), 110};
}

}  // namespace

SyntheticCameraTexture::SyntheticCameraTexture(int width, int height, bool working)
    : working_(working), width_(std::max(1, width)), height_(std::max(1, height)) {}

void SyntheticCameraTexture::resize(int width, int height) {
    width_ = std::max(1, width);
    height_ = std::max(1, height);
}

void SyntheticCameraTexture::setOrientation(bool verticallyMirrored, int degrees) {
    nextMirrored_ = verticallyMirrored;
    nextDegrees_ = degrees;
}

void SyntheticCameraTexture::render(double now) {
    if (!playing_ || now < nextFrameAt_) return;
    nextFrameAt_ = now + kFrameSeconds;
    frameWidth_ = width_, frameHeight_ = height_;
    mirrored_ = nextMirrored_, degrees_ = nextDegrees_;
    pixels_.resize(static_cast<std::size_t>(frameWidth_) * static_cast<std::size_t>(frameHeight_) * 4);

    const int w = frameWidth_, h = frameHeight_;
    const int quarterTurns = ((degrees_ / 90) % 4 + 4) % 4;
    const bool sideways = quarterTurns % 2 == 1;
    const int uw = sideways ? h : w, uh = sideways ? w : h;
    const int barWidth = std::max(1, uw / 16);
    const int barLeft = static_cast<int>(std::fmod(now / 2.0, 1.0) * uw);
    const int marker = std::max(3, std::min(uw, uh) / 6);

    std::uint8_t* out = pixels_.data();
    for (int y = 0; y < h; ++y) {
        const int fy = mirrored_ ? h - 1 - y : y;  // flip first, then turn clockwise: as a viewer corrects it
        for (int x = 0; x < w; ++x) {
            int u = x, v = fy;
            switch (quarterTurns) {
                case 1: u = h - 1 - fy, v = x; break;
                case 2: u = w - 1 - x, v = h - 1 - fy; break;
                case 3: u = fy, v = w - 1 - x; break;
                default: break;
            }
            const Rgb c = uprightPixel(u, v, uw, uh, barLeft, barWidth, marker);
            *out++ = c.r, *out++ = c.g, *out++ = c.b, *out++ = 255;
        }
    }
    ++frames_;
}

SyntheticCameras::SyntheticCameras(engine::Log& log, std::vector<engine::CameraDevice> devices)
    : log_(log), devices_(std::move(devices)) {}

std::shared_ptr<engine::CameraTexture> SyntheticCameras::open(std::string_view name, int width, int height) {
    const bool found = std::any_of(devices_.begin(), devices_.end(), [&](const auto& d) { return d.name == name; });
    if (!found) log_.error(fmt::format("camera \"{}\": no such device", name));
    auto texture = std::make_shared<SyntheticCameraTexture>(width, height, found);
    texture->setOrientation(mirrored_, degrees_);
    std::erase_if(textures_, [](const auto& t) { return t.expired(); });
    textures_.push_back(texture);
    return texture;
}

void SyntheticCameras::update(double now) {
    for (const auto& weak : textures_)
        if (auto texture = weak.lock()) texture->render(now);
}

void SyntheticCameras::setOrientation(bool verticallyMirrored, int degrees) {
    mirrored_ = verticallyMirrored;
    degrees_ = degrees;
    for (const auto& weak : textures_)
        if (auto texture = weak.lock()) texture->setOrientation(verticallyMirrored, degrees);
}

}  // namespace runtime
