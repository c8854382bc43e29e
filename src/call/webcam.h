// The camera feed on the call screen: the chosen camera's live picture full-screen and in the
// pop-up, kept at the picture's aspect ratio and turned and flipped upright every frame.
#pragma once

#include <memory>

#include "platform/engine/camera.h"
#include "platform/engine/class_info.h"
#include "platform/engine/component.h"
#include "platform/engine/widgets.h"

class Webcam : public engine::Component {
private:
    bool cameraReady = false;
    std::shared_ptr<engine::CameraTexture> cameraTexture;
    std::shared_ptr<engine::Texture> defaultBackground;

public:
    engine::Ref<engine::RawImage> background;
    engine::Ref<engine::RawImage> backgroundpopup;
    engine::Ref<engine::AspectRatioFitter> fit;
    engine::Ref<engine::AspectRatioFitter> fitpopup;
    bool frontFacing = false;
    engine::ObjectRef Popup;

    static void describe(engine::ClassBuilder<Webcam>& c);

    void goToPopUP();

protected:
    void onFirstFrame() override;
    void onFrame() override;
};
