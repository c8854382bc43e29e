/*
 * Queues permission requests and records their answers. request() appends to waiting_, and
 * answer() settles the front entry, whether the choice came from a button, a key or
 * answerPending(). Each settled permission goes into answered_, which blocks later requests for
 * it, and into granted_ as well when it was allowed. draw() shows the front entry while the dialog
 * is modal.
 */
#include "host/desktop/permission_dialog.h"

#include <algorithm>

namespace host {

namespace {

constexpr Rect kPanel{90, 700, 900, 520};  // reference pixels

}  // namespace

PermissionDialog::PermissionDialog(engine::Log& log, std::optional<bool> automaticAnswer)
    : log_(log), automaticAnswer_(automaticAnswer) {
    // The order matters: activate() receives the index, and kAllow is 0. Allow spans x 590 to 930,
    // inside the panel's right edge at 990.
    buttons_ = {{{kPanel.x + 500, kPanel.y + 370, 340, 110}, "Allow"},
                {{kPanel.x + 60, kPanel.y + 370, 340, 110}, "Deny"}};
}

std::string PermissionDialog::question(std::string_view permission) {
    if (permission == engine::kCameraPermission) return "Allow Fake Call to use the camera?";
    return "Allow Fake Call the permission " + std::string(permission) + "?";
}

void PermissionDialog::request(std::string_view permission) {
    // An answer holds for the run; a request already on screen is not asked twice.
    if (answered_.count(permission) || std::find(waiting_.begin(), waiting_.end(), permission) != waiting_.end())
        return;
    waiting_.emplace_back(permission);
    ++changes_;
}

void PermissionDialog::answerPending() {
    if (!automaticAnswer_) return;
    while (!waiting_.empty()) answer(*automaticAnswer_);
}

void PermissionDialog::answer(bool allow) {
    if (waiting_.empty()) return;
    // Moved out first, because pop_front() destroys the queued string.
    const std::string permission = std::move(waiting_.front());
    waiting_.pop_front();
    // look() returns this count, so it moves whenever the question on screen may have changed.
    ++changes_;
    answered_.insert(permission);
    if (allow) granted_.insert(permission);
    log_.info("permission dialog: " + permission + (allow ? " allowed" : " denied"));
}

void PermissionDialog::draw(Canvas& canvas, int pressed) {
    if (!modal()) return;
    drawScrim(canvas);
    const Rect panel = toViewport(kPanel, canvas);
    const float u = canvas.unit();
    canvas.fillRounded(panel, 36 * u, {0.96f, 0.96f, 0.97f, 1.0f});
    canvas.text(question(waiting_.front()), {panel.x + 60 * u, panel.y + 60 * u, panel.width - 120 * u, 240 * u},
                {.size = 52 * u, .color = {0.1f, 0.1f, 0.12f, 1.0f}, .bold = true});
    const engine::Color accent{0.10f, 0.45f, 0.91f, 1.0f};
    drawOverlayButton(canvas, buttons_[kAllow], pressed == kAllow, accent, engine::kWhite);
    drawOverlayButton(canvas, buttons_[1], pressed == 1, {0.86f, 0.87f, 0.9f, 1.0f}, {0.1f, 0.1f, 0.12f, 1.0f});
}

}  // namespace host
