/*
 * Turns the browser's camera streams into textures by polling. Opening a texture opens its stream,
 * playing starts it, and each update asks the textures still alive first for a failure, then for a
 * new frame. Whoever opened a texture owns it: the list here holds weak references, and destroying
 * the texture closes its stream.
 */
#include "host/web/web_cameras.h"

#include <algorithm>
#include <array>

#include "host/web/browser.h"

namespace host {

// A width of 0 opens no stream: id_ stays 0, and playing or destroying the texture then asks
// nothing of the browser.
WebCameraTexture::WebCameraTexture(engine::Log& log, std::string name, bool front, int width, int height)
    : log_(log), name_(std::move(name)), id_(width > 0 ? fakecall_camera_open(front ? 1 : 0, width, height) : 0) {}

WebCameraTexture::~WebCameraTexture() {
    if (id_) fakecall_camera_close(id_);
}

void WebCameraTexture::play() {
    if (playing_ || !id_) return;
    playing_ = true;
    fakecall_camera_play(id_);
}

std::span<const std::uint8_t> WebCameraTexture::pixels() const {
    return {front_.data(), static_cast<std::size_t>(width_) * height_ * 4};
}

void WebCameraTexture::fail(const std::string& reason) {
    log_.error("camera " + name_ + ": " + reason + "; going on without a picture");
    playing_ = false;
    width_ = height_ = 0;  // no picture from here on
    // Counted like a new frame, so a reader comparing frame counts notices that the picture has
    // gone.
    ++frames_;
}

void WebCameraTexture::poll() {
    if (!playing_) return;
    std::array<char, 256> reason{};
    if (fakecall_camera_failure(id_, reason.data(), static_cast<int>(reason.size()))) return fail(reason.data());
    std::array<int, 4> info{};
    int got = fakecall_camera_poll(id_, back_.data(), static_cast<int>(back_.size()), info.data());
    if (got < 0) {  // a first frame, or one of another size: room for it, then it is copied next frame
        // After a swap back_ is the other vector, which may still be too small, so two frames
        // running can need this.
        back_.resize(static_cast<std::size_t>(-got));
        got = fakecall_camera_poll(id_, back_.data(), static_cast<int>(back_.size()), info.data());
    }
    if (got != browser::kFrame) return;
    // Swapped only once a whole frame is in; a span taken from pixels() earlier now views the
    // buffer the next poll writes.
    std::swap(front_, back_);
    width_ = info[0], height_ = info[1];
    degrees_ = info[2];
    mirrored_ = info[3] != 0;
    ++frames_;
}

const std::vector<engine::CameraDevice>& WebCameras::devices() const {
    if (!listed_) {
        // Set before asking, so an empty list is kept too and the browser is asked only once.
        listed_ = true;
        const int found = fakecall_camera_devices();
        if (found & browser::kFrontCamera) devices_.push_back({kFront, true});
        if (found & browser::kRearCamera) devices_.push_back({kRear, false});
    }
    return devices_;
}

std::shared_ptr<engine::CameraTexture> WebCameras::open(std::string_view name, int width, int height) {
    const auto& list = devices();
    const auto device = std::find_if(list.begin(), list.end(), [&](const auto& d) { return d.name == name; });
    if (device == list.end()) {
        log_.error("camera: no camera \"" + std::string(name) + "\" on this device");
        return std::make_shared<WebCameraTexture>(log_, std::string(name), true, 0, 0);
    }
    auto texture = std::make_shared<WebCameraTexture>(log_, device->name, device->isFrontFacing, width, height);
    std::erase_if(textures_, [](const auto& t) { return t.expired(); });
    textures_.push_back(texture);
    return texture;
}

void WebCameras::update(double) {
    for (const auto& weak : textures_)
        if (auto texture = weak.lock()) texture->poll();
}

}  // namespace host
