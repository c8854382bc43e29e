/*
 * Each frame handles the page's button presses first, then brings its twins and live region up to
 * date with the scene and the note. The twins share one run of indices, the scene's from 0 and the
 * note's right after, so a press is read with the counts the last mirroring left.
 */
#include "host/web/web_accessibility.h"

#include "host/web/browser.h"

namespace host {

void WebAccessibility::frame(runtime::Runtime& runtime, bool sceneTakesInput, CameraNote& note,
                             const Viewport& viewport) {
    for (int index = fakecall_accessible_pressed(); index >= 0; index = fakecall_accessible_pressed()) {
        if (index < sceneTwins_) {
            // The twin may have been pressed before an overlay took the input; such a press is
            // dropped.
            if (sceneTakesInput) scene_.press(runtime, index);
        } else if (noteTwin_) {
            note.activate(0);
        }
    }
    // Kept out of the condition below, whose short circuit could otherwise skip the scene's
    // update.
    const bool changed = scene_.update(runtime);
    if (changed || sceneTakesInput != offered_ || note.clickable() != noteTwin_ || !(viewport == viewport_)) {
        offered_ = sceneTakesInput;
        viewport_ = viewport;
        mirror(note, viewport);
    }
    announcing_.assign(scene_.announcement());
    if (const std::string_view message = note.message(); !message.empty())
        announcing_.append(announcing_.empty() ? "" : "\n").append(message);
    if (announcing_ == announced_) return;
    announced_.swap(announcing_);
    fakecall_announce(announced_.c_str());
}

void WebAccessibility::mirror(CameraNote& note, const Viewport& viewport) {
    const auto buttons = offered_ ? scene_.buttons() : std::span<const AccessibleButton>{};
    sceneTwins_ = static_cast<int>(buttons.size());
    noteTwin_ = note.clickable();
    fakecall_accessible_buttons(sceneTwins_ + (noteTwin_ ? 1 : 0));
    for (int i = 0; i < sceneTwins_; ++i) {
        const AccessibleButton& b = buttons[static_cast<std::size_t>(i)];
        fakecall_accessible_button(i, b.rect.x, b.rect.y, b.rect.width, b.rect.height, b.name.c_str());
    }
    if (!noteTwin_) return;
    const Rect r = CameraNote::rectIn(viewport);
    fakecall_accessible_button(sceneTwins_, r.x, r.y, r.width, r.height, std::string(note.message()).c_str());
}

}  // namespace host
