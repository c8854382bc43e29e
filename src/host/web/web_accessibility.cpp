#include "host/web/web_accessibility.h"

#include "host/web/browser.h"

namespace host {

void WebAccessibility::frame(runtime::Runtime& runtime, bool sceneTakesInput) {
    for (int index = fakecall_accessible_pressed(); index >= 0; index = fakecall_accessible_pressed())
        if (sceneTakesInput) scene_.press(runtime, index);
    const bool changed = scene_.update(runtime);
    if (changed || sceneTakesInput != offered_) {
        offered_ = sceneTakesInput;
        const auto buttons = offered_ ? scene_.buttons() : std::span<const AccessibleButton>{};
        fakecall_accessible_buttons(static_cast<int>(buttons.size()));
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            const engine::Rect& r = buttons[i].rect;
            fakecall_accessible_button(static_cast<int>(i), r.x, r.y, r.width, r.height, buttons[i].name.c_str());
        }
    }
    if (scene_.announcement() == announced_) return;
    announced_ = scene_.announcement();
    fakecall_announce(announced_.c_str());
}

}  // namespace host
