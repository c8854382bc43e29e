/*
 * Hands the runtime one backend by reference, as a service and in a per-frame hook.
 */
#include "runtime/camera/camera_backend.h"

#include "runtime/runtime.h"

namespace runtime {

void useCameras(Runtime& runtime, CameraBackend& cameras) {
    runtime.provide<engine::Cameras>(cameras);
    runtime.addFrameHook([&runtime, &cameras] { cameras.update(runtime.time().now()); });
}

}  // namespace runtime
