#include "call/webcam.h"

void Webcam::describe(engine::ClassBuilder<Webcam>& c) {
    c.setting("background", &Webcam::background);
    c.setting("backgroundpopup", &Webcam::backgroundpopup);
    c.setting("fit", &Webcam::fit);
    c.setting("fitpopup", &Webcam::fitpopup);
    c.setting("frontFacing", &Webcam::frontFacing);
    c.setting("Popup", &Webcam::Popup);
    c.operation("goToPopUP", &Webcam::goToPopUP);
}

void Webcam::onFirstFrame() {
    defaultBackground = background->texture();

    engine::Cameras& cameras = engine().service<engine::Cameras>();
    const auto& devices = cameras.devices();
    if (devices.empty()) return;
    for (const engine::CameraDevice& device : devices) {
        if (device.isFrontFacing == frontFacing) {
            cameraTexture = cameras.open(device.name, engine().screen().width(), engine().screen().height());
            break;
        }
    }
    if (!cameraTexture) return;

    cameraTexture->play();
    background->setTexture(cameraTexture);
    cameraReady = true;
    Popup->requireComponent<engine::RawImage>().setTexture(cameraTexture);
}

void Webcam::onFrame() {
    if (!cameraReady) return;

    const float ratio = static_cast<float>(cameraTexture->width()) / static_cast<float>(cameraTexture->height());
    fit->setAspectRatio(ratio);
    const float yScale = cameraTexture->videoVerticallyMirrored() ? -1.0f : 1.0f;
    background->object().setLocalScale({1.0f, yScale, 1.0f});
    const float turn = static_cast<float>(-cameraTexture->videoRotationAngle());
    background->object().setLocalRotation({0.0f, 0.0f, turn});

    fitpopup->setAspectRatio(ratio);
    backgroundpopup->object().setLocalScale({1.0f, yScale, 1.0f});
    backgroundpopup->object().setLocalRotation({0.0f, 0.0f, turn});
}

void Webcam::goToPopUP() {}
