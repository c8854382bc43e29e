#include "host/web/web_permissions.h"

#include "host/web/browser.h"

namespace host {

void WebPermissions::request(std::string_view permission) {
    if (permission != engine::kCameraPermission) {
        log_.info("permission dialog: " + std::string(permission) + " denied (not a browser permission)");
        return;
    }
    if (asked_) return;  // an answer holds for the run; one on its way is not asked for twice
    asked_ = true;
    fakecall_permission_request();
}

void WebPermissions::answerPending() {
    if (!asked_ || answered_) return;
    const int answer = fakecall_permission_answer();
    if (answer == 0) return;
    answered_ = true;
    const std::string permission(engine::kCameraPermission);
    if (answer == 1) granted_.insert(permission);
    log_.info("permission dialog: " + permission + (answer == 1 ? " allowed" : answer == 2 ? " denied" : " dismissed"));
}

}  // namespace host
