// A button: a click runs its scene-authored bindings ("onClick") in order, each a component's
// operation with its argument, or an object's setActive. Settings: "interactable" (true),
// "accessibleName" (empty), "onClick".
#pragma once

#include <string>
#include <vector>

#include "platform/engine/class_info.h"
#include "platform/engine/component.h"

namespace runtime {

class Runtime;

class Button final : public engine::Component {
public:
    bool interactable = true;
    std::string accessibleName;  // what a screen reader calls it; empty: the text shown on it

    static void describe(engine::ClassBuilder<Button>& c) {
        c.setting("interactable", &Button::interactable);
        c.setting("accessibleName", &Button::accessibleName);
        c.setting("onClick", &Button::onClick_);
    }

    const std::vector<engine::Binding>& bindings() const { return onClick_; }

    // Runs the bindings (nothing when not interactable). A binding whose object is gone, or no
    // longer has the component, is a logged error; the others still run.
    void press(Runtime& runtime);

private:
    std::vector<engine::Binding> onClick_;
};

}  // namespace runtime
