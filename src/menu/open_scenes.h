// The app's screen-level actions: moving to a scene, sharing, rating, and three ad buttons that
// only log. On creation it makes sure the app may use the camera, which the call screen needs.
#pragma once

#include <string>

#include "platform/engine/class_info.h"
#include "platform/engine/component.h"

class OpenScenes : public engine::Component {
public:
    static void describe(engine::ClassBuilder<OpenScenes>& c);

    void OpenScene(const std::string& sceneName);
    void Share();
    void RateUs();
    void ShowAds();
    void ShowBanner();
    void HideBanner();

protected:
    void onFirstFrame() override;

private:
    engine::ObjectRef permissionDialog;  // the empty object made when the permission was requested
};

// A component without behaviour; a scene may carry it to no effect.
class showbanner : public engine::Component {
public:
    static void describe(engine::ClassBuilder<showbanner>&) {}
};
