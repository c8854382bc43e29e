// Cameras without a device: a soft scene (a lit wall and a figure before it) that pans slowly
// sideways, with a small red marker in its top-left corner (a square with an arm along the top
// edge) that stays put, so a wrong turn or flip shows at once. The picture is drawn turned and
// flipped so that correcting it as the texture reports makes it upright. Its lines are built
// once per size and orientation; a frame copies them, shifted, and fills the marker.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/camera.h"
#include "platform/engine/services.h"
#include "runtime/camera/camera_backend.h"

namespace runtime {

class SyntheticCameraTexture final : public engine::CameraTexture {
public:
    // A texture that cannot play when working is false (its device was not found).
    SyntheticCameraTexture(int width, int height, bool working);

    void play() override { playing_ = working_; }
    bool isPlaying() const override { return playing_; }
    int width() const override { return frameWidth_; }
    int height() const override { return frameHeight_; }
    std::span<const std::uint8_t> pixels() const override { return pixels_; }
    bool videoVerticallyMirrored() const override { return mirrored_; }
    int videoRotationAngle() const override { return degrees_; }
    std::uint64_t frameCount() const override { return frames_; }

    // Frames from the next one on come at this size, as when a camera changes its mode (pixels).
    void resize(int width, int height);
    // What the texture reports from the next frame on; degrees clockwise: 0, 90, 180 or 270.
    void setOrientation(bool verticallyMirrored, int degrees);
    // While playing, draws a new frame when the next of its frame times, 1/30 s apart, has come (at
    // most one a call; after a stall, they count on from the frame drawn then).
    void render(double now);

private:
    struct Span {
        int x0, y0, x1, y1;  // output pixels, ends excluded
    };
    // The scene's lines in output order for the frame's size and orientation, and the marker.
    void build();
    bool working_;
    bool playing_ = false;
    int width_, height_;                    // of the frames to come
    int frameWidth_ = 0, frameHeight_ = 0;  // of the latest frame
    bool mirrored_ = false, nextMirrored_ = false;
    int degrees_ = 0, nextDegrees_ = 0;
    std::uint64_t frames_ = 0;
    double nextFrameAt_ = 0.0;  // app seconds
    std::vector<std::uint8_t> pixels_;
    // Built by build(): each output row copies lineLength_ pixels of a line, from an offset.
    bool built_ = false;
    bool sideways_ = false;       // output rows run along the scene's columns
    int period_ = 1;              // scene pixels along u before it repeats
    int direction_ = 1;           // +1 or -1: which way the pan moves along an output row or down the rows
    int firstColumn_ = 0;         // sideways: the scene column of output row 0
    std::size_t lineLength_ = 0;  // pixels
    std::vector<std::uint32_t> lines_;
    Span marker_[2]{};
};

class SyntheticCameras final : public CameraBackend {
public:
    // By default a front and a rear camera, in that order.
    explicit SyntheticCameras(engine::Log& log, std::vector<engine::CameraDevice> devices = {
                                                    {"Synthetic front", true}, {"Synthetic rear", false}});

    const std::vector<engine::CameraDevice>& devices() const override { return devices_; }
    std::shared_ptr<engine::CameraTexture> open(std::string_view name, int width, int height) override;
    void update(double now) override;

    // What every texture, open or opened later, reports (see SyntheticCameraTexture).
    void setOrientation(bool verticallyMirrored, int degrees);

private:
    engine::Log& log_;
    std::vector<engine::CameraDevice> devices_;
    std::vector<std::weak_ptr<SyntheticCameraTexture>> textures_;
    bool mirrored_ = false;
    int degrees_ = 0;
};

}  // namespace runtime
