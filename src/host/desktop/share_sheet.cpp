/*
 * Holds one text at a time: show() stores it, which makes the sheet modal, and activate() clears
 * it whichever button was chosen. Both raise the count that look() returns.
 */
#include "host/desktop/share_sheet.h"

#include <SDL.h>

namespace host {

namespace {

constexpr Rect kSheet{0, 1260, 1080, 660};  // reference pixels, along the bottom edge

}  // namespace

bool copyToSdlClipboard(const std::string& text) { return SDL_SetClipboardText(text.c_str()) == 0; }

ShareSheetOverlay::ShareSheetOverlay(engine::Log& log, Copy copy) : log_(log), copy_(std::move(copy)) {
    // The order must match kCopy and kClose, which index this list in draw() and activate().
    buttons_ = {{{kSheet.x + 80, kSheet.y + 480, 440, 120}, "Copy"},
                {{kSheet.x + 560, kSheet.y + 480, 440, 120}, "Close"}};
}

void ShareSheetOverlay::show(const engine::ShareRequest& request) {
    if (request.text.empty()) {
        log_.warning("share sheet: nothing to share (empty text)");
        return;
    }
    shown_ = request.text;
    ++changes_;
}

void ShareSheetOverlay::activate(int index) {
    // buttons() lists both even while the sheet is hidden, so a call without a text has to end
    // here.
    if (!shown_) return;
    // A refused copy is only logged; the sheet closes all the same.
    if (index == kCopy && !copy_(*shown_)) log_.warning("share sheet: the clipboard refused the text");
    shown_.reset();
    ++changes_;
}

void ShareSheetOverlay::draw(Canvas& canvas, int pressed) {
    if (!shown_) return;
    drawScrim(canvas);
    const float u = canvas.unit();
    const Rect sheet = toViewport(kSheet, canvas);
    // The extra 60 units exceed the corner radius of 48, which pushes the lower rounded corners
    // past the sheet's bottom edge.
    canvas.fillRounded({sheet.x, sheet.y, sheet.width, sheet.height + 60 * u}, 48 * u, {0.97f, 0.97f, 0.98f, 1.0f});
    const engine::Color ink{0.1f, 0.1f, 0.12f, 1.0f};
    canvas.text("Share", {sheet.x, sheet.y + 40 * u, sheet.width, 80 * u},
                {.size = 56 * u, .color = ink, .bold = true});
    const Rect box{sheet.x + 80 * u, sheet.y + 150 * u, sheet.width - 160 * u, 280 * u};
    canvas.fillRounded(box, 24 * u, {0.9f, 0.91f, 0.93f, 1.0f});
    canvas.text(*shown_, {box.x + 30 * u, box.y, box.width - 60 * u, box.height}, {.size = 44 * u, .color = ink});
    drawOverlayButton(canvas, buttons_[kCopy], pressed == kCopy, {0.10f, 0.45f, 0.91f, 1.0f}, engine::kWhite);
    drawOverlayButton(canvas, buttons_[kClose], pressed == kClose, {0.86f, 0.87f, 0.9f, 1.0f}, ink);
}

}  // namespace host
