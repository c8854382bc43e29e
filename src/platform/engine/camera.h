// Cameras: the device's list and live camera textures. Reached with engine().service<Cameras>().
// All calls run on the main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/widgets.h"

namespace engine {

struct CameraDevice {
    std::string name;            // what open() takes; unique within the list
    bool isFrontFacing = false;  // faces the user
};

// A texture fed by a camera. width(), height() and pixels() are the latest frame's (0, 0 and
// empty before the first one); a frame that has not arrived leaves the last one in place.
// Destroying the last reference stops the camera and releases it.
class CameraTexture : public Texture {
public:
    // Begins delivering frames. A texture whose device or stream failed stays not playing.
    virtual void play() = 0;
    virtual bool isPlaying() const = 0;
    // Whether the picture arrives upside down: drawn with a y scale of -1 it stands upright.
    virtual bool videoVerticallyMirrored() const = 0;
    // Degrees clockwise that turn the picture upright (0, 90, 180 or 270).
    virtual int videoRotationAngle() const = 0;
    // Frames delivered so far; changes when pixels() does.
    virtual std::uint64_t frameCount() const = 0;
};

class Cameras {
public:
    virtual ~Cameras() = default;
    // Every camera, in an order that stays the same for the run.
    virtual const std::vector<CameraDevice>& devices() const = 0;
    // A texture on the named camera asking for frames of about width x height pixels. A name
    // that is not in devices(), or a camera that cannot start, is a logged error and gives a
    // texture that never plays.
    virtual std::shared_ptr<CameraTexture> open(std::string_view name, int width, int height) = 0;
};

}  // namespace engine
