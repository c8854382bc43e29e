// Which cameras the app uses, from --camera.
#pragma once

#include <memory>
#include <ostream>

#include "options.h"
#include "platform/engine/services.h"
#include "runtime/camera/camera_backend.h"

namespace fakecall {

// "synthetic": the synthetic pattern; "test": GStreamer's test source; a device name: that
// device; none: the first camera device, else the synthetic pattern (always it when headless),
// looked for when a scene first asks for the cameras. A chosen device is offered as the only,
// front-facing camera. Throws OptionError for a device that is not there, listing those that are,
// and std::runtime_error for a device when GStreamer's cameras module cannot be loaded (without
// a device asked for, the synthetic pattern stands in, and the failure is logged as a warning).
std::unique_ptr<runtime::CameraBackend> chooseCameras(const Options& options, engine::Log& log);

// Prints the names --camera takes, one a line, with what each is.
void listCameras(std::ostream& out);

}  // namespace fakecall
