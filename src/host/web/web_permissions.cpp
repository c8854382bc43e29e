/*
 * Turns the browser's delayed answer about the camera into a grant the runtime can query. A
 * request starts the question once, a per-frame poll collects the reply, and asking again reopens
 * a question settled without a grant; asked_ and answered_ together tell idle, waiting and settled
 * apart.
 */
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

void WebPermissions::askAgain() {
    if (!answered_ || isGranted(engine::kCameraPermission)) return;
    // Back to waiting: with this still true, answerPending would return early and never take the
    // new answer.
    answered_ = false;
    fakecall_permission_ask_again();
}

void WebPermissions::answerPending() {
    if (!asked_ || answered_) return;
    using browser::PermissionAnswer;
    const PermissionAnswer answer = fakecall_permission_answer();
    if (answer == PermissionAnswer::None) return;
    answered_ = true;
    const std::string permission(engine::kCameraPermission);
    if (answer == PermissionAnswer::Granted) granted_.insert(permission);
    const char* said = answer == PermissionAnswer::Granted ? " allowed" : " denied";
    if (answer == PermissionAnswer::Dismissed) said = " dismissed";
    log_.info("permission dialog: " + permission + said);
}

}  // namespace host
