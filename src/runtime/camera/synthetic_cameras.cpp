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

// The picture as it stands upright, uw x uh: a gradient, a white bar that crosses it every two
// seconds, and the red marker: a square in the top-left corner with an arm along the top edge.
struct UprightPicture {
    UprightPicture(int uw, int uh, double now)
        : uw(uw),
          barLeft(static_cast<int>(std::fmod(now / 2.0, 1.0) * uw)),
          barWidth(std::max(1, uw / 16)),
          marker(std::max(3, std::min(uw, uh) / 6)),
          redStep(90.0f / static_cast<float>(uw)),
          greenStep(90.0f / static_cast<float>(uh)) {}

    Rgb at(int u, int v) const {
        if ((u < marker && v < marker) || (v < marker / 3 && u < uw / 2)) return {230, 20, 20};
        if (u >= barLeft && u < barLeft + barWidth) return {240, 240, 240};
        return {static_cast<std::uint8_t>(30.0f + redStep * static_cast<float>(u)),
                static_cast<std::uint8_t>(30.0f + greenStep * static_cast<float>(v)), 110};
    }

    int uw, barLeft, barWidth, marker;
    float redStep, greenStep;  // gradient per pixel, multiplied: a division per pixel is slow
};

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
    const UprightPicture picture(sideways ? h : w, sideways ? w : h, now);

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
            const Rgb c = picture.at(u, v);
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
