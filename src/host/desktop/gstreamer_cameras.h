// Cameras through GStreamer: every "Video/Source" device that the device monitor finds, sorted
// by name, then GStreamer's test pattern as one more device, kTestCameraDevice. Each texture
// runs its own pipeline
//   device ! videoconvert ! appsink (RGBA, sync=false, max-buffers=1, drop=true)
// whose newest frame it takes without waiting, once per frame on the main thread, and keeps
// mapped in place: no copy after the conversion, unless its rows are padded (then they are
// repacked once, counted by copiedFrames()).
#pragma once

#include <gst/app/gstappsink.h>
#include <gst/gst.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/desktop/camera_module.h"
#include "platform/engine/camera.h"
#include "platform/engine/services.h"
#include "runtime/camera/camera_backend.h"

namespace host {

class GStreamerCameraTexture final : public engine::CameraTexture {
public:
    // Takes the pipeline over (nullptr: a texture that never plays).
    GStreamerCameraTexture(engine::Log& log, std::string deviceName, GstElement* pipeline, GstAppSink* sink);
    // Stops the pipeline and releases the device.
    ~GStreamerCameraTexture() override;
    GStreamerCameraTexture(const GStreamerCameraTexture&) = delete;
    GStreamerCameraTexture& operator=(const GStreamerCameraTexture&) = delete;

    void play() override;
    bool isPlaying() const override { return playing_; }
    int width() const override { return width_; }
    int height() const override { return height_; }
    std::span<const std::uint8_t> pixels() const override { return pixels_; }
    // Desktop cameras report no orientation.
    bool videoVerticallyMirrored() const override { return false; }
    int videoRotationAngle() const override { return 0; }
    std::uint64_t frameCount() const override { return frames_; }
    // Frames whose pixels were copied after the conversion (rows repacked); the others are shown
    // where the conversion put them.
    std::uint64_t copiedFrames() const { return copied_; }

    // Takes the newest frame if one has arrived; a stream error is logged and stops the texture.
    void poll();
    // Seconds from the newest frame's time stamp on the pipeline clock to its taking by poll().
    double latestFrameLatency() const { return latency_; }

private:
    void takeSample(GstSample* sample);
    void releaseFrame();
    void stop();

    engine::Log& log_;
    std::string name_;
    GstElement* pipeline_;
    GstAppSink* sink_;
    bool playing_ = false;
    int width_ = 0, height_ = 0;
    std::uint64_t frames_ = 0;
    std::uint64_t copied_ = 0;
    double latency_ = 0.0;
    GstSample* sample_ = nullptr;  // held while its pixels are shown
    GstMapInfo map_{};
    std::vector<std::uint8_t> padded_;  // rows repacked, only for a frame with padded rows
    std::span<const std::uint8_t> pixels_;
};

class GStreamerCameras final : public runtime::CameraBackend {
public:
    // Initialises GStreamer and lists the devices; a failure is logged and leaves no devices.
    explicit GStreamerCameras(engine::Log& log);
    ~GStreamerCameras() override;
    GStreamerCameras(const GStreamerCameras&) = delete;
    GStreamerCameras& operator=(const GStreamerCameras&) = delete;

    const std::vector<engine::CameraDevice>& devices() const override { return devices_; }
    std::shared_ptr<engine::CameraTexture> open(std::string_view name, int width, int height) override;
    void update(double now) override;

    // Whether a camera was found besides the test pattern.
    bool foundCamera() const override { return devices_.size() > 1; }

private:
    GstElement* makeSource(std::string_view name);
    // source ! videoconvert ! appsink, or nullptr (source taken over either way).
    static GstElement* makePipeline(GstElement* source, int width, int height, GstAppSink** sink);

    engine::Log& log_;
    std::vector<engine::CameraDevice> devices_;
    std::vector<GstDevice*> gstDevices_;  // beside devices_; nullptr for the test pattern
    std::vector<std::weak_ptr<GStreamerCameraTexture>> textures_;
};

}  // namespace host
