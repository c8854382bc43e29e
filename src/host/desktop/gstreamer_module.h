// The one entry point of the cameras module (camera_module.h), by its C name.
#pragma once

#include "platform/engine/services.h"
#include "runtime/camera/camera_backend.h"

namespace host {

inline constexpr const char* kMakeGStreamerCameras = "fakecall_make_gstreamer_cameras";
// Makes GStreamer's cameras, logging to log (which must outlive them); the caller owns the result.
using MakeGStreamerCameras = runtime::CameraBackend*(engine::Log& log);

}  // namespace host
