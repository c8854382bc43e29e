/*
 * Wraps each camera texture in one that checks the permission at every read and holds back play()
 * until it is granted. open() hands out the wrapper and remembers it weakly; update() must be
 * called regularly, as it is what starts waiting textures after a grant.
 */
#include "host/sdl_ui/camera_permission.h"

#include <algorithm>

namespace host {

// Shares ownership of the real texture and keeps two flags: wanted_ once play() was called,
// started_ once that was passed on. Because permission is read on each call, a withdrawn one hides
// size and pixels at once.
class PermittedCameras::Texture final : public engine::CameraTexture {
public:
    Texture(std::shared_ptr<engine::CameraTexture> camera, const engine::Permissions& permissions)
        : camera_(std::move(camera)), permissions_(permissions) {}

    void play() override {
        wanted_ = true;
        start();
    }
    bool isPlaying() const override { return allowed() && camera_->isPlaying(); }
    int width() const override { return allowed() ? camera_->width() : 0; }
    int height() const override { return allowed() ? camera_->height() : 0; }
    std::span<const std::uint8_t> pixels() const override {
        return allowed() ? camera_->pixels() : std::span<const std::uint8_t>{};
    }
    bool videoVerticallyMirrored() const override { return camera_->videoVerticallyMirrored(); }
    int videoRotationAngle() const override { return camera_->videoRotationAngle(); }
    std::uint64_t frameCount() const override { return allowed() ? camera_->frameCount() : 0; }

    bool waitingForPermission() const { return wanted_ && !allowed(); }

    void start() {
        // started_ lets the camera's play() through once, however often update() comes by.
        if (wanted_ && !started_ && allowed()) {
            started_ = true;
            camera_->play();
        }
    }

private:
    bool allowed() const { return permissions_.isGranted(engine::kCameraPermission); }

    std::shared_ptr<engine::CameraTexture> camera_;
    const engine::Permissions& permissions_;
    bool wanted_ = false, started_ = false;
};

std::shared_ptr<engine::CameraTexture> PermittedCameras::open(std::string_view name, int width, int height) {
    auto texture = std::make_shared<Texture>(cameras_.open(name, width, height), permissions_);
    // Dropped here, so the list does not grow with textures their users have released.
    std::erase_if(textures_, [](const auto& t) { return t.expired(); });
    textures_.push_back(texture);
    return texture;
}

void PermittedCameras::update(double now) {
    // Before the cameras' own update, so a texture started now is already playing when that runs.
    for (const auto& weak : textures_)
        if (auto texture = weak.lock()) texture->start();
    cameras_.update(now);
}

bool PermittedCameras::waitingForPermission() const {
    return std::any_of(textures_.begin(), textures_.end(), [](const auto& weak) {
        // A texture nobody holds any more locks to null and does not count as waiting.
        const auto texture = weak.lock();
        return texture && texture->waitingForPermission();
    });
}

}  // namespace host
