// A button: a click runs its scene-authored bindings in order, each a component's operation
// with its argument, or an object's setActive.
#pragma once

#include <vector>

#include "platform/engine/class_info.h"
#include "platform/engine/component.h"

namespace runtime {

class Runtime;

class Button final : public engine::Component {
public:
    struct Binding {
        engine::ObjectRef object;
        const engine::ClassInfo* cls = nullptr;     // nullptr: setActive on the object
        const engine::OperationInfo* op = nullptr;  // nullptr: setActive on the object
        engine::Value argument;
    };

    bool interactable = true;

    static void describe(engine::ClassBuilder<Button>& c) { c.setting("interactable", &Button::interactable); }

    void setBindings(std::vector<Binding> bindings) { bindings_ = std::move(bindings); }
    const std::vector<Binding>& bindings() const { return bindings_; }

    // Runs the bindings (nothing when not interactable). A binding whose object is gone, or no
    // longer has the component, is a logged error; the others still run.
    void press(Runtime& runtime);

private:
    std::vector<Binding> bindings_;
};

}  // namespace runtime
