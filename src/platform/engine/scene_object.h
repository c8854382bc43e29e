// A scene object: a named node with a transform, an active flag, children and components.
#pragma once

#include <span>
#include <string>

#include "platform/engine/refs.h"
#include "platform/engine/types.h"

namespace engine {

class SceneObject {
public:
    virtual ~SceneObject() = default;

    virtual Handle handle() const = 0;
    virtual const std::string& name() const = 0;
    virtual void setName(std::string name) = 0;

    // The object's own flag, whatever its parents' flags.
    virtual bool activeSelf() const = 0;
    // True when this object and every ancestor are active.
    virtual bool activeInHierarchy() const = 0;
    virtual void setActive(bool active) = 0;

    virtual ObjectRef parent() const = 0;
    virtual std::span<const Handle> children() const = 0;

    // Relative to the parent. Rotation is in degrees about x, y and z.
    virtual Vec3 localPosition() const = 0;
    virtual void setLocalPosition(Vec3 position) = 0;
    virtual Vec3 localScale() const = 0;
    virtual void setLocalScale(Vec3 scale) = 0;
    virtual Vec3 localRotation() const = 0;
    virtual void setLocalRotation(Vec3 degrees) = 0;

    // The components on this object, in the order they were added.
    virtual std::span<Component* const> components() const = 0;

    // The first component of kind T on this object, or nullptr.
    template <class T>
    T* getComponent() const {
        for (Component* c : components())
            if (auto* match = dynamic_cast<T*>(c)) return match;
        return nullptr;
    }

    // Like getComponent, but raises NullReference when there is none.
    template <class T>
    T& requireComponent() const {
        if (T* c = getComponent<T>()) return *c;
        throw NullReference("no such component on '" + name() + "'");
    }
};

}  // namespace engine
