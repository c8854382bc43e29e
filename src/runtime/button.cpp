/*
 * Runs a button's bindings in order, looking up each target at the moment of the press. A binding
 * that finds no target is logged and skipped, so the later ones still run.
 */
#include "runtime/button.h"

#include "checked_json/checked_json.h"
#include "runtime/runtime.h"

namespace runtime {

void Button::press(Runtime& runtime) {
    if (!interactable) return;
    for (const engine::Binding& b : onClick_) {
        engine::SceneObject* target = b.object.get();
        // Without an operation the binding is a setActive, and its argument holds the bool.
        if (!b.op) {
            if (target) target->setActive(std::get<bool>(b.argument));
            else
                runtime.log().error("button " + checked_json::quotedName(object().name()) +
                                    ": the object of a setActive binding is gone");
            continue;
        }
        engine::Component* component = nullptr;
        // Of several components of the class, the last one is called.
        if (target)
            for (engine::Component* c : target->components())
                if (&c->classInfo() == b.cls) component = c;
        if (!component) {
            runtime.log().error("button " + checked_json::quotedName(object().name()) + ": no " + b.cls->name +
                                " to call " + b.op->name + " on");
            continue;
        }
        runtime.guarded(*component, b.op->name, [&] { b.op->call(*component, b.argument); });
    }
}

}  // namespace runtime
