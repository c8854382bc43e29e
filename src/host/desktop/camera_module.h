// GStreamer's cameras live in a module of their own, loaded when a camera is first needed: a run
// that never asks for one (headless, or with the synthetic camera) maps none of GStreamer's
// libraries (some 1.5 MB resident, and their start-up).
//   auto cameras = host::loadGStreamerCameras(programDir.parent_path() / host::kCamerasModule, log);
#pragma once

#include <filesystem>
#include <memory>

#include "platform/engine/services.h"
#include "runtime/camera/camera_backend.h"

namespace host {

// Where the module lies, from the folder above the program's (a package's /usr, or a build tree's apps/).
inline constexpr const char* kCamerasModule = "lib/fakecall/modules/gstreamer-cameras.so";
// GStreamer's test pattern, offered as one more device.
inline constexpr const char* kTestCameraDevice = "videotestsrc";

// Loads the module (once; it stays for the run) and makes its cameras: every device GStreamer
// finds, then the test pattern (see gstreamer_cameras.h). Throws std::runtime_error naming the
// file when the module cannot be loaded.
std::unique_ptr<runtime::CameraBackend> loadGStreamerCameras(const std::filesystem::path& module, engine::Log& log);

}  // namespace host
