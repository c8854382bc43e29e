/*
 * Picks the camera backend for a run from the --camera option, and prints the names that option
 * takes. chooseCameras returns one of three backends: the synthetic pattern, a single named
 * device, or one that puts off the choice until the first call of devices() or open(). The last
 * two wrap another backend and pass open() and update() on to it. Real devices come from a
 * GStreamer module loaded at run time, so each caller here decides what a failed load means: an
 * error, a fallback or a shorter listing.
 */
#include "camera_choice.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdio>

#include "data_folders.h"
#include "host/desktop/camera_module.h"
#include "runtime/camera/synthetic_cameras.h"

namespace fakecall {

namespace {

// The module is looked for from the folder above the program's own, so /opt/x/bin/fakecall starts
// from /opt/x. Callers that can do without it catch std::runtime_error.
std::unique_ptr<runtime::CameraBackend> gstreamerCameras(engine::Log& log) {
    return host::loadGStreamerCameras(programDir().parent_path() / host::kCamerasModule, log);
}

// The one camera that --camera chose, offered as the front camera (a desktop has just the one
// facing the user).
class ChosenCamera final : public runtime::CameraBackend {
public:
    // The true marks the device as front-facing, whatever the backend said of it. Only the list is
    // narrowed: open() passes any name on unchecked.
    ChosenCamera(std::unique_ptr<runtime::CameraBackend> backend, std::string device)
        : backend_(std::move(backend)), devices_{{std::move(device), true}} {}
    const std::vector<engine::CameraDevice>& devices() const override { return devices_; }
    std::shared_ptr<engine::CameraTexture> open(std::string_view name, int width, int height) override {
        return backend_->open(name, width, height);
    }
    void update(double now) override { backend_->update(now); }

private:
    std::unique_ptr<runtime::CameraBackend> backend_;
    std::vector<engine::CameraDevice> devices_;
};

// The first camera device, else the synthetic pattern, found when a scene first asks for the
// cameras: probing the devices takes a while, and the menu needs none.
class CamerasFoundWhenAsked final : public runtime::CameraBackend {
public:
    explicit CamerasFoundWhenAsked(engine::Log& log) : log_(log) {}
    const std::vector<engine::CameraDevice>& devices() const override { return found().devices(); }
    std::shared_ptr<engine::CameraTexture> open(std::string_view name, int width, int height) override {
        return found().open(name, width, height);
    }
    void update(double now) override {
        if (backend_) backend_->update(now);  // nothing to update before anything was asked for
    }
    // Before anything was asked for nothing is missing: probing waits for a scene that asks.
    bool foundCamera() const override { return !backend_ || foundCamera_; }

private:
    // Makes the choice on the first call and keeps it for the life of the object. The members are
    // mutable because devices() is const and may still be the call that chooses.
    runtime::CameraBackend& found() const {
        if (!backend_) {
            std::unique_ptr<runtime::CameraBackend> cameras;
            try {
                cameras = gstreamerCameras(log_);
            } catch (const std::runtime_error& e) {
                log_.warning(e.what());
            }
            // cameras is null when the load threw. A module that loaded but found no camera is
            // dropped at the end of this block, and the synthetic pattern takes its place.
            foundCamera_ = cameras && cameras->foundCamera();
            if (foundCamera_) {
                backend_ = std::move(cameras);
            } else {
                log_.info("no camera found: the synthetic pattern stands in");
                backend_ = std::make_unique<runtime::SyntheticCameras>(log_);
            }
        }
        return *backend_;
    }

    engine::Log& log_;
    mutable std::unique_ptr<runtime::CameraBackend> backend_;
    mutable bool foundCamera_ = false;
};

// Where a listing logs, with no runtime to log to.
class StderrLog final : public engine::Log {
public:
    void info(std::string_view) override {}
    void warning(std::string_view text) override {
        std::fprintf(stderr, "fakecall: %.*s\n", int(text.size()), text.data());
    }
    void error(std::string_view text) override { warning(text); }
};

}  // namespace

std::unique_ptr<runtime::CameraBackend> chooseCameras(const Options& o, engine::Log& log) {
    // Neither case loads the module. A headless run that names a device still goes on to it below.
    if (o.camera == "synthetic" || (o.camera.empty() && o.headless))
        return std::make_unique<runtime::SyntheticCameras>(log);
    if (o.camera.empty()) return std::make_unique<CamerasFoundWhenAsked>(log);
    auto cameras = gstreamerCameras(log);
    const std::string device = o.camera == "test" ? host::kTestCameraDevice : o.camera;
    const auto& devices = cameras->devices();
    if (std::none_of(devices.begin(), devices.end(), [&](const auto& d) { return d.name == device; })) {
        // "test" is already in the text, so the loop leaves out the device behind it.
        std::string names = "synthetic, test";
        for (const auto& d : devices)
            if (d.name != host::kTestCameraDevice) names += ", \"" + d.name + "\"";
        throw OptionError(fmt::format("--camera: no camera \"{}\" (there are: {})", device, names));
    }
    return std::make_unique<ChosenCamera>(std::move(cameras), device);
}

void listCameras(std::ostream& out) {
    StderrLog log;
    out << "synthetic\tthe synthetic pattern, a front and a rear camera\n";
    std::unique_ptr<runtime::CameraBackend> cameras;
    // The synthetic line is already out, so a failed load still leaves a usable listing, with the
    // reason on stderr.
    try {
        cameras = gstreamerCameras(log);
    } catch (const std::runtime_error& e) {
        log.warning(e.what());
        return;
    }
    for (const auto& d : cameras->devices()) {
        if (d.name == host::kTestCameraDevice) out << "test\tGStreamer's test source\n";
        else out << d.name << '\t' << (d.isFrontFacing ? "front" : "rear") << '\n';
    }
}

}  // namespace fakecall
