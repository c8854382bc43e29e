#include "host/desktop/camera_module.h"

#include <dlfcn.h>

#include <stdexcept>
#include <string>

#include "host/desktop/gstreamer_module.h"

namespace host {

std::unique_ptr<runtime::CameraBackend> loadGStreamerCameras(const std::filesystem::path& module, engine::Log& log) {
    // Never closed: the cameras it makes run its code until the end.
    void* handle = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) throw std::runtime_error(std::string("cameras: ") + dlerror());
    const auto make = reinterpret_cast<MakeGStreamerCameras*>(dlsym(handle, kMakeGStreamerCameras));
    if (!make) throw std::runtime_error("cameras: " + module.string() + " has no " + kMakeGStreamerCameras);
    return std::unique_ptr<runtime::CameraBackend>(make(log));
}

}  // namespace host
