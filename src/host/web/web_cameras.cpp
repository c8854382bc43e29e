#include "host/web/web_cameras.h"

#include <algorithm>
#include <array>

#include "host/web/browser.h"

namespace host {

WebCameraTexture::WebCameraTexture(engine::Log& log, std::string name, bool front, int width, int height,
                                   bool direct)
    : log_(log), name_(std::move(name)), id_(width > 0 ? fakecall_camera_open(front ? 1 : 0, width, height) : 0),
      direct_(direct) {}

WebCameraTexture::~WebCameraTexture() {
    if (id_) fakecall_camera_close(id_);
}

void WebCameraTexture::play() {
    if (playing_ || !id_) return;
    playing_ = true;
    fakecall_camera_play(id_);
}

std::span<const std::uint8_t> WebCameraTexture::pixels() const {
    const std::size_t bytes = static_cast<std::size_t>(width_) * height_ * 4;
    if (direct_ && readFrame_ != frames_) {  // read back once per frame asked for
        front_.resize(bytes);
        if (bytes == 0 || !fakecall_camera_read(id_, front_.data(), width_, height_)) return {};
        readFrame_ = frames_;
    }
    return {front_.data(), bytes};
}

bool WebCameraTexture::writeFrame() const { return fakecall_camera_upload(id_, width_, height_) != 0; }

void WebCameraTexture::fail(const std::string& reason) {
    log_.error("camera " + name_ + ": " + reason + "; going on without a picture");
    playing_ = false;
    width_ = height_ = 0;  // no picture from here on
    ++frames_;
}

void WebCameraTexture::poll() {
    if (!playing_) return;
    std::array<char, 256> reason{};
    if (fakecall_camera_failure(id_, reason.data(), static_cast<int>(reason.size()))) return fail(reason.data());
    std::array<int, 4> info{};
    if (direct_) return take(fakecall_camera_frame(id_, info.data()), info);
    int got = fakecall_camera_poll(id_, back_.data(), static_cast<int>(back_.size()), info.data());
    if (got < 0) {  // a first frame, or one of another size: room for it, then it is copied next frame
        back_.resize(static_cast<std::size_t>(-got));
        got = fakecall_camera_poll(id_, back_.data(), static_cast<int>(back_.size()), info.data());
    }
    if (got == browser::kFrame) std::swap(front_, back_);
    take(got, info);
}

void WebCameraTexture::take(int got, const std::array<int, 4>& info) {
    if (got != browser::kFrame) return;
    width_ = info[0], height_ = info[1];
    degrees_ = info[2];
    mirrored_ = info[3] != 0;
    ++frames_;
}

const std::vector<engine::CameraDevice>& WebCameras::devices() const {
    if (!listed_) {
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
        return std::make_shared<WebCameraTexture>(log_, std::string(name), true, 0, 0, direct_);
    }
    auto texture = std::make_shared<WebCameraTexture>(log_, device->name, device->isFrontFacing, width, height, direct_);
    std::erase_if(textures_, [](const auto& t) { return t.expired(); });
    textures_.push_back(texture);
    return texture;
}

void WebCameras::update(double) {
    for (const auto& weak : textures_)
        if (auto texture = weak.lock()) texture->poll();
}

}  // namespace host
