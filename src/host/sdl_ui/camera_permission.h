// Cameras behind the camera permission, as a phone keeps them: a texture delivers nothing (no
// size, no pixels, not playing) until the user has allowed "android.permission.CAMERA", and
// starts by itself once that happens if it was asked to play. It also keeps which scene last
// looked for the cameras, so that a camera view that finds none can be said while it is shown.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/camera.h"
#include "platform/engine/os.h"
#include "platform/engine/services.h"
#include "runtime/camera/camera_backend.h"

namespace host {

class PermittedCameras final : public runtime::CameraBackend {
public:
    // Both must outlive this.
    PermittedCameras(runtime::CameraBackend& cameras, const engine::Permissions& permissions)
        : cameras_(cameras), permissions_(permissions) {}

    // The scenes whose looks for a camera cameraMissing() answers for; must outlive this.
    void followScenes(const engine::Scenes& scenes) { scenes_ = &scenes; }

    // The cameras' list; a look for them, kept with the scene shown.
    const std::vector<engine::CameraDevice>& devices() const override;
    std::shared_ptr<engine::CameraTexture> open(std::string_view name, int width, int height) override;
    // Starts the textures that wait for the permission once it is granted, then updates the cameras.
    void update(double now) override;
    bool foundCamera() const override { return cameras_.foundCamera(); }
    // Whether a texture that is still in use was asked to play and shows nothing for want of the permission.
    bool waitingForPermission() const;
    // Whether the scene shown now looked for the cameras and the device has none.
    bool cameraMissing() const;

private:
    class Texture;
    runtime::CameraBackend& cameras_;
    const engine::Permissions& permissions_;
    std::vector<std::weak_ptr<Texture>> textures_;
    const engine::Scenes* scenes_ = nullptr;
    mutable std::string lookedIn_;  // the scene that last looked; empty before any did
};

}  // namespace host
