// The camera feed on the call screen: the chosen camera's live picture full-screen and in the
// pop-up, kept at the picture's aspect ratio and turned and flipped upright every frame.
#pragma once

#include <memory>

#include "platform/engine/camera.h"
#include "platform/engine/class_info.h"
#include "platform/engine/component.h"
#include "platform/engine/widgets.h"

namespace call {

class Webcam : public engine::Component {
private:
    bool cameraReady_ = false;
    std::shared_ptr<engine::CameraTexture> cameraTexture_;
    std::shared_ptr<engine::Texture> defaultBackground_;

public:
    engine::Ref<engine::RawImage> background;
    engine::Ref<engine::RawImage> backgroundPopup;
    engine::Ref<engine::AspectRatioFitter> fit;
    engine::Ref<engine::AspectRatioFitter> fitPopup;
    bool frontFacing = false;
    engine::ObjectRef popup;

    static void describe(engine::ClassBuilder<Webcam>& c);

    void goToPopup();

protected:
    void onFirstFrame() override;
    void onFrame() override;
};

}  // namespace call
