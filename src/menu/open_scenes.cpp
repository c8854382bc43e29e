#include "menu/open_scenes.h"

#include "platform/engine/os.h"

void OpenScenes::describe(engine::ClassBuilder<OpenScenes>& c) {
    c.operation("OpenScene", &OpenScenes::OpenScene);
    c.operation("Share", &OpenScenes::Share);
    c.operation("RateUs", &OpenScenes::RateUs);
    c.operation("ShowAds", &OpenScenes::ShowAds);
    c.operation("ShowBanner", &OpenScenes::ShowBanner);
    c.operation("HideBanner", &OpenScenes::HideBanner);
}

void OpenScenes::onFirstFrame() {
    engine::Permissions& permissions = engine().permissions();
    if (permissions.isGranted(engine::kCameraPermission)) return;
    permissions.request(engine::kCameraPermission);  // answered later by the system's dialog; not awaited
    permissionDialog = engine().objects().create();
}

void OpenScenes::OpenScene(const std::string& sceneName) {
    engine().scenes().load(sceneName);
    log().info("ShowInter");
}

void OpenScenes::Share() {
    engine::ShareRequest request;
    request.text = "";
    engine().shareSheet().show(request);
}

void OpenScenes::RateUs() { engine().addresses().open(""); }

void OpenScenes::ShowAds() { log().info("ShowInter"); }

void OpenScenes::ShowBanner() { log().info("ShowBanner"); }

void OpenScenes::HideBanner() { log().info("HideBanner"); }
