// A camera service as the runtime runs it: its textures take in their frames once per frame.
#pragma once

#include "platform/engine/camera.h"
#include "runtime/runtime.h"

namespace runtime {

class CameraBackend : public engine::Cameras {
public:
    // Takes in the frames that have arrived, on the main thread; now is the app time in seconds.
    virtual void update(double now) = 0;
};

// Provides the backend as the engine's Cameras and updates it at the start of every frame.
// The backend must outlive the runtime.
void useCameras(Runtime& runtime, CameraBackend& cameras);

}  // namespace runtime
