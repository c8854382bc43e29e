// The app's screen-level actions: moving to a scene, sharing, rating, and three ad buttons that
// only log. On creation it makes sure the app may use the camera, which the call screen needs.
#pragma once

#include <string>

#include "platform/engine/class_info.h"
#include "platform/engine/component.h"

namespace menu {

class OpenScenes : public engine::Component {
public:
    static void describe(engine::ClassBuilder<OpenScenes>& c);

    void openScene(const std::string& sceneName);
    void share();
    void rateUs();
    void showAds();
    void showBanner();
    void hideBanner();

protected:
    void onFirstFrame() override;

private:
    engine::ObjectRef permissionDialog_;  // the empty object made when the permission was requested
};

// A component without behaviour; a scene may carry it to no effect.
class ShowBanner : public engine::Component {
public:
    static void describe(engine::ClassBuilder<ShowBanner>&) {}
};

}  // namespace menu
