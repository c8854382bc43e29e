/*
 * Exports the cameras' factory under an unmangled C name and checks its signature here, since
 * dlsym yields an untyped pointer.
 */
#include "host/desktop/gstreamer_module.h"
#include "host/desktop/gstreamer_cameras.h"

#include <type_traits>

extern "C" runtime::CameraBackend* fakecall_make_gstreamer_cameras(engine::Log& log) {
    return new host::GStreamerCameras(log);
}
static_assert(std::is_same_v<decltype(fakecall_make_gstreamer_cameras), host::MakeGStreamerCameras>,
              "the entry point the loader looks up");
