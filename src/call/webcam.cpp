/*
 * Opens one camera on the first frame and hands its texture to both the background and the pop-up.
 * Every later frame copies the camera's current shape, mirroring and rotation to the two pictures.
 * cameraReady_ links the two steps: until a camera has been opened and started, onFrame does
 * nothing.
 */
#include "call/webcam.h"

namespace call {

void Webcam::describe(engine::ClassBuilder<Webcam>& c) {
    c.setting("background", &Webcam::background);
    c.setting("backgroundpopup", &Webcam::backgroundPopup);
    c.setting("fit", &Webcam::fit);
    c.setting("fitpopup", &Webcam::fitPopup);
    c.setting("frontFacing", &Webcam::frontFacing);
    c.setting("Popup", &Webcam::popup);
    c.operation("goToPopUP", &Webcam::goToPopup);
}

void Webcam::onFirstFrame() {
    defaultBackground_ = background->texture();

    engine::Cameras& cameras = engine().service<engine::Cameras>();
    const auto& devices = cameras.devices();
    if (devices.empty()) return;
    for (const engine::CameraDevice& device : devices) {
        // The first camera facing the wanted way is taken; one facing the other way is not used
        // instead.
        if (device.isFrontFacing == frontFacing) {
            cameraTexture_ = cameras.open(device.name, engine().screen().width(), engine().screen().height());
            break;
        }
    }
    // Without a match cameraReady_ stays false, which keeps onFrame from using a null texture.
    if (!cameraTexture_) return;

    cameraTexture_->play();
    background->setTexture(cameraTexture_);
    cameraReady_ = true;
    popup->requireComponent<engine::RawImage>().setTexture(cameraTexture_);
}

void Webcam::onFrame() {
    if (!cameraReady_) return;

    const float ratio = static_cast<float>(cameraTexture_->width()) / static_cast<float>(cameraTexture_->height());
    fit->setAspectRatio(ratio);
    const float yScale = cameraTexture_->videoVerticallyMirrored() ? -1.0f : 1.0f;
    background->object().setLocalScale({1.0f, yScale, 1.0f});
    // Negated to undo the camera's rotation: a reported 90 becomes a turn of -90 about z.
    const float turn = static_cast<float>(-cameraTexture_->videoRotationAngle());
    background->object().setLocalRotation({0.0f, 0.0f, turn});

    fitPopup->setAspectRatio(ratio);
    backgroundPopup->object().setLocalScale({1.0f, yScale, 1.0f});
    backgroundPopup->object().setLocalRotation({0.0f, 0.0f, turn});
}

void Webcam::goToPopup() {}

}  // namespace call
