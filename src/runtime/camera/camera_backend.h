// A camera service as the runtime runs it: its textures take in their frames once per frame.
#pragma once

#include "platform/engine/camera.h"

namespace runtime {

class Runtime;

class CameraBackend : public engine::Cameras {
public:
    // Takes in the frames that have arrived, on the main thread; now is the app time in seconds.
    virtual void update(double now) = 0;
    // Whether the device has a camera of its own, not only a stand-in for one (a test pattern
    // where none was found). Main thread, after devices().
    virtual bool foundCamera() const { return !devices().empty(); }
};

// Provides the backend as the engine's Cameras and updates it at the start of every frame.
// The backend must outlive the runtime.
void useCameras(Runtime& runtime, CameraBackend& cameras);

}  // namespace runtime
