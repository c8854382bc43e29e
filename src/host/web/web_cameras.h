// Cameras through getUserMedia: a front camera (facing "user") when the device has a camera,
// and a rear one (facing "environment") where it has that too. A texture's stream starts on
// play() and stops when its last reference goes. Frames are copied by the browser into a spare
// buffer between frames (VideoFrame.copyTo, else a canvas read-back) and taken in update(), so
// the frame loop never waits. A camera that fails or stops is logged and shows no picture.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/camera.h"
#include "platform/engine/services.h"
#include "runtime/camera/camera_backend.h"

namespace host {

class WebCameraTexture final : public engine::CameraTexture {
public:
    // A texture that never plays when width is 0 (its device is not there).
    WebCameraTexture(engine::Log& log, std::string name, bool front, int width, int height);
    ~WebCameraTexture() override;
    WebCameraTexture(const WebCameraTexture&) = delete;
    WebCameraTexture& operator=(const WebCameraTexture&) = delete;

    void play() override;
    bool isPlaying() const override { return playing_; }
    int width() const override { return width_; }
    int height() const override { return height_; }
    std::span<const std::uint8_t> pixels() const override;
    bool videoVerticallyMirrored() const override { return mirrored_; }
    int videoRotationAngle() const override { return degrees_; }
    std::uint64_t frameCount() const override { return frames_; }

    // Main thread, once per frame: takes a frame that has arrived; logs a failure once.
    void poll();

private:
    void fail(const std::string& reason);

    engine::Log& log_;
    std::string name_;
    int id_;  // the browser's stream, 0 for none
    bool playing_ = false;
    int width_ = 0, height_ = 0, degrees_ = 0;
    bool mirrored_ = false;
    std::uint64_t frames_ = 0;
    std::vector<std::uint8_t> front_, back_;  // shown, and being written by the browser
};

class WebCameras final : public runtime::CameraBackend {
public:
    static constexpr const char* kFront = "front";
    static constexpr const char* kRear = "rear";

    explicit WebCameras(engine::Log& log) : log_(log) {}

    // Taken from the browser at the first call, then the same for the run.
    const std::vector<engine::CameraDevice>& devices() const override;
    std::shared_ptr<engine::CameraTexture> open(std::string_view name, int width, int height) override;
    void update(double now) override;

private:
    engine::Log& log_;
    mutable std::vector<engine::CameraDevice> devices_;
    mutable bool listed_ = false;
    std::vector<std::weak_ptr<WebCameraTexture>> textures_;
};

}  // namespace host
