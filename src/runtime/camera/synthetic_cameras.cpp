#include "runtime/camera/synthetic_cameras.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <fmt/format.h>

namespace runtime {
namespace {

constexpr double kFrameSeconds = 1.0 / 30.0;
constexpr double kPanSeconds = 24.0;           // one period of the scene pans by in this time
constexpr std::uint32_t kMarker = 0xff1414e6;  // RGBA bytes 230, 20, 20, 255 as a little-endian word

float smoothstep(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

std::uint32_t rgba(float r, float g, float b) {
    const auto byte = [](float v) { return static_cast<std::uint32_t>(std::clamp(v, 0.0f, 255.0f)); };
    return byte(r) | byte(g) << 8 | byte(b) << 16 | 0xff000000u;
}

// The upright scene at (u, v) of a picture that repeats every period along u, seen through a
// view x height window: a wall lit in soft bands, darker towards the floor, and a figure (head
// and shoulders) in front.
std::uint32_t scenePixel(int u, int v, int period, int view, int height) {
    const float fu = static_cast<float>(u) / static_cast<float>(period);
    const float fv = static_cast<float>(v) / static_cast<float>(height);
    const float tau = 6.2831853f;
    const float light = 0.88f + 0.10f * std::sin(tau * fu) + 0.05f * std::sin(2.0f * tau * fu + 1.3f);
    const float floor = smoothstep(0.62f, 0.9f, fv);
    float r = (205.0f - 60.0f * floor) * light, g = (194.0f - 52.0f * floor) * light,
          b = (178.0f - 40.0f * floor) * light;

    const float size = static_cast<float>(std::min(view, height));
    float du = std::abs(static_cast<float>(u) - 0.5f * static_cast<float>(period));
    du = std::min(du, static_cast<float>(period) - du);  // the figure repeats with the scene
    const float dv = static_cast<float>(v) - 0.5f * static_cast<float>(height);
    const float head = std::hypot(du / (0.16f * size), dv / (0.19f * size));
    const float shoulders = std::hypot(du / (0.38f * size), (dv - 0.50f * size) / (0.28f * size));
    const float figure = smoothstep(1.15f, 0.85f, std::min(head, shoulders));
    r += (62.0f - r) * figure, g += (72.0f - g) * figure, b += (88.0f - b) * figure;
    return rgba(r, g, b);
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

// Output pixel (x, y) shows scene pixel (u, v): flip first, then turn clockwise, as a viewer
// corrects it. Output rows run along u (upright or half turned) or along v (quarter turned).
void SyntheticCameraTexture::build() {
    const int w = frameWidth_, h = frameHeight_;
    const int quarterTurns = ((degrees_ / 90) % 4 + 4) % 4;
    sideways_ = quarterTurns % 2 == 1;
    const int uw = sideways_ ? h : w, uh = sideways_ ? w : h;
    period_ = 2 * uw;  // twice the view: one figure in sight at a time
    // The scene point of output (x, y) before the pan.
    const auto sceneOf = [&](int x, int y, int& u, int& v) {
        const int fy = mirrored_ ? h - 1 - y : y;
        switch (quarterTurns) {
            case 1: u = h - 1 - fy, v = x; break;
            case 2: u = w - 1 - x, v = h - 1 - fy; break;
            case 3: u = fy, v = w - 1 - x; break;
            default: u = x, v = fy; break;
        }
    };
    int u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    sceneOf(0, 0, u0, v0);
    if (sideways_) {
        // A line per scene column, in output order along x; output row y shows column u(y) + pan.
        sceneOf(0, std::min(1, h - 1), u1, v1);
        direction_ = h > 1 && u1 < u0 ? -1 : 1;
        firstColumn_ = u0;
        lineLength_ = static_cast<std::size_t>(w);
        lines_.resize(lineLength_ * static_cast<std::size_t>(period_));
        for (int c = 0; c < period_; ++c)
            for (int x = 0; x < w; ++x) {
                int u = 0, v = 0;
                sceneOf(x, 0, u, v);
                lines_[static_cast<std::size_t>(c) * lineLength_ + static_cast<std::size_t>(x)] =
                    scenePixel(c, v, period_, uw, uh);
            }
    } else {
        // A line per output row, a period and a row long: the pan is an offset into it.
        sceneOf(std::min(1, w - 1), 0, u1, v1);
        direction_ = w > 1 && u1 < u0 ? -1 : 1;
        lineLength_ = static_cast<std::size_t>(period_) + static_cast<std::size_t>(w);
        lines_.resize(lineLength_ * static_cast<std::size_t>(h));
        for (int y = 0; y < h; ++y) {
            int u = 0, v = 0;
            sceneOf(0, y, u, v);
            for (std::size_t k = 0; k < lineLength_; ++k) {
                const int along = ((u + direction_ * static_cast<int>(k)) % period_ + period_) % period_;
                lines_[static_cast<std::size_t>(y) * lineLength_ + k] = scenePixel(along, v, period_, uw, uh);
            }
        }
    }
    // The marker in scene pixels: a square in the top-left corner and an arm along the top edge.
    const int marker = std::max(3, std::min(uw, uh) / 12);
    const int rects[2][4] = {{0, 0, marker, marker},
                             {0, 0, uw / 2, std::max(1, marker / 3)}};  // u0, v0, u1, v1 (ends excluded)
    for (int i = 0; i < 2; ++i) {
        // Where the rectangle lands in the output: a rectangle too, found by one scan per build.
        Span span{w, h, 0, 0};
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                int u = 0, v = 0;
                sceneOf(x, y, u, v);
                if (u < rects[i][0] || u >= rects[i][2] || v < rects[i][1] || v >= rects[i][3]) continue;
                span.x0 = std::min(span.x0, x), span.y0 = std::min(span.y0, y);
                span.x1 = std::max(span.x1, x + 1), span.y1 = std::max(span.y1, y + 1);
            }
        marker_[i] = span;
    }
    built_ = true;
}

void SyntheticCameraTexture::render(double now) {
    if (!playing_ || now < nextFrameAt_) return;
    // On the camera's own clock, as a real one delivers: polled late, the next frame is not later
    // for it (a loop polling 60 times a second would otherwise see every second or third frame
    // time pass, some 24 a second). After a stall of more than a frame, from now on.
    nextFrameAt_ = now - nextFrameAt_ < kFrameSeconds ? nextFrameAt_ + kFrameSeconds : now + kFrameSeconds;
    if (frameWidth_ != width_ || frameHeight_ != height_ || mirrored_ != nextMirrored_ || degrees_ != nextDegrees_)
        built_ = false;
    frameWidth_ = width_, frameHeight_ = height_;
    mirrored_ = nextMirrored_, degrees_ = nextDegrees_;
    const auto w = static_cast<std::size_t>(frameWidth_), h = static_cast<std::size_t>(frameHeight_);
    pixels_.resize(w * h * 4);
    if (!built_) build();

    const int pan = static_cast<int>(std::fmod(now / kPanSeconds, 1.0) * period_) % period_;
    auto* out = reinterpret_cast<std::uint32_t*>(pixels_.data());
    for (std::size_t y = 0; y < h; ++y) {
        const std::uint32_t* line =
            sideways_
                ? lines_.data() +
                      static_cast<std::size_t>(
                          ((firstColumn_ + direction_ * static_cast<int>(y) + pan) % period_ + period_) % period_) *
                          lineLength_
                : lines_.data() + y * lineLength_ +
                      static_cast<std::size_t>((direction_ * pan % period_ + period_) % period_);
        std::memcpy(out + y * w, line, w * sizeof(std::uint32_t));
    }
    for (const Span& s : marker_)
        for (int y = s.y0; y < s.y1; ++y)
            std::fill(out + static_cast<std::size_t>(y) * w + static_cast<std::size_t>(s.x0),
                      out + static_cast<std::size_t>(y) * w + static_cast<std::size_t>(s.x1), kMarker);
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
