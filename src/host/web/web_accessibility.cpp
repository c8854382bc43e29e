#include "host/web/web_accessibility.h"

#include "host/web/browser.h"

namespace host {

void WebAccessibility::frame(runtime::Runtime& runtime) {
    for (int index; (index = fakecall_accessible_pressed()) >= 0;) scene_.press(runtime, index);
    if (!scene_.update(runtime)) return;
    const auto buttons = scene_.buttons();
    fakecall_accessible_buttons(static_cast<int>(buttons.size()));
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const engine::Rect& r = buttons[i].rect;
        fakecall_accessible_button(static_cast<int>(i), r.x, r.y, r.width, r.height, buttons[i].name.c_str());
    }
    if (scene_.announcement() == announced_) return;
    announced_ = scene_.announcement();
    fakecall_announce(announced_.c_str());
}

}  // namespace host
