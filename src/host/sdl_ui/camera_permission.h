// Cameras behind the camera permission, as a phone keeps them: a texture delivers nothing (no
// size, no pixels, not playing) until the user has allowed "android.permission.CAMERA", and
// starts by itself once that happens if it was asked to play.
#pragma once

#include <memory>
#include <vector>

#include "platform/engine/camera.h"
#include "platform/engine/os.h"
#include "runtime/camera/camera_backend.h"

namespace host {

class PermittedCameras final : public runtime::CameraBackend {
public:
    // Both must outlive this.
    PermittedCameras(runtime::CameraBackend& cameras, const engine::Permissions& permissions)
        : cameras_(cameras), permissions_(permissions) {}

    const std::vector<engine::CameraDevice>& devices() const override { return cameras_.devices(); }
    std::shared_ptr<engine::CameraTexture> open(std::string_view name, int width, int height) override;
    // Starts the textures that wait for the permission once it is granted, then updates the cameras.
    void update(double now) override;
    // Whether a texture that is still in use was asked to play and shows nothing for want of the permission.
    bool waitingForPermission() const;

private:
    class Texture;
    runtime::CameraBackend& cameras_;
    const engine::Permissions& permissions_;
    std::vector<std::weak_ptr<Texture>> textures_;
};

}  // namespace host
