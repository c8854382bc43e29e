// Cameras through getUserMedia: a front camera (facing "user") when the device has a camera,
// and a rear one (facing "environment") where it has that too. A texture's stream starts on
// play() and stops when its last reference goes. Drawn by WebGL, a frame goes from the video
// straight into the renderer's texture (DirectCamera), and pixels() reads it back only when
// asked. Else frames are copied by the browser into a spare buffer between frames
// (VideoFrame.copyTo, else a canvas read-back) and taken in update(), so the frame loop never
// waits. A camera that fails or stops is logged and shows no picture.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/sdl_ui/direct_camera.h"
#include "platform/engine/camera.h"
#include "platform/engine/services.h"
#include "runtime/camera/camera_backend.h"

namespace host {

class WebCameraTexture final : public engine::CameraTexture, public DirectCamera {
public:
    // A texture that never plays when width is 0 (its device is not there). direct: its frames
    // go straight into WebGL's texture.
    WebCameraTexture(engine::Log& log, std::string name, bool front, int width, int height, bool direct);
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
    bool framesDirect() const override { return direct_; }
    bool writeFrame() const override;

    // Main thread, once per frame: takes a frame that has arrived; logs a failure once.
    void poll();

private:
    void fail(const std::string& reason);
    // A poll's answer: the new frame's size and turn, when one came.
    void take(int got, const std::array<int, 4>& info);

    engine::Log& log_;
    std::string name_;
    int id_;  // the browser's stream, 0 for none
    bool playing_ = false;
    int width_ = 0, height_ = 0, degrees_ = 0;
    bool mirrored_ = false;
    std::uint64_t frames_ = 0;
    bool direct_;
    // Shown, and being written by the browser; with direct frames, front_ is the frame read
    // back when pixels() was asked, readFrame_ its number.
    mutable std::vector<std::uint8_t> front_;
    std::vector<std::uint8_t> back_;
    mutable std::uint64_t readFrame_ = 0;
};

class WebCameras final : public runtime::CameraBackend {
public:
    static constexpr const char* kFront = "front";
    static constexpr const char* kRear = "rear";

    // direct: frames go straight into WebGL's textures (the GL renderer draws them).
    WebCameras(engine::Log& log, bool direct) : log_(log), direct_(direct) {}

    // Taken from the browser at the first call, then the same for the run.
    const std::vector<engine::CameraDevice>& devices() const override;
    std::shared_ptr<engine::CameraTexture> open(std::string_view name, int width, int height) override;
    void update(double now) override;

private:
    engine::Log& log_;
    mutable std::vector<engine::CameraDevice> devices_;
    mutable bool listed_ = false;
    bool direct_;
    std::vector<std::weak_ptr<WebCameraTexture>> textures_;
};

}  // namespace host
