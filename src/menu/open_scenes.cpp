/*
 * Registers the screen-level actions under names and forwards them to the engine's scene, share
 * and address services, or just to the log. The first frame also requests the camera if it is not
 * yet granted.
 */
#include "menu/open_scenes.h"

#include "platform/engine/os.h"

namespace menu {

void OpenScenes::describe(engine::ClassBuilder<OpenScenes>& c) {
    // The string is the registered name, independent of the method's: changing it breaks whatever
    // finds the operation by that name.
    c.operation("OpenScene", &OpenScenes::openScene);
    c.operation("Share", &OpenScenes::share);
    c.operation("RateUs", &OpenScenes::rateUs);
    c.operation("ShowAds", &OpenScenes::showAds);
    c.operation("ShowBanner", &OpenScenes::showBanner);
    c.operation("HideBanner", &OpenScenes::hideBanner);
}

void OpenScenes::onFirstFrame() {
    engine::Permissions& permissions = engine().permissions();
    if (permissions.isGranted(engine::kCameraPermission)) return;
    permissions.request(engine::kCameraPermission);  // answered later by the system's dialog; not awaited
    // Reached only after a request, so with the camera already granted no object is created.
    permissionDialog_ = engine().objects().create();
}

void OpenScenes::openScene(const std::string& sceneName) {
    engine().scenes().load(sceneName);
    log().info("ShowInter");
}

void OpenScenes::share() {
    engine::ShareRequest request;
    request.text = "";
    engine().shareSheet().show(request);
}

void OpenScenes::rateUs() { engine().addresses().open(""); }

void OpenScenes::showAds() { log().info("ShowInter"); }

void OpenScenes::showBanner() { log().info("ShowBanner"); }

void OpenScenes::hideBanner() { log().info("HideBanner"); }

}  // namespace menu
