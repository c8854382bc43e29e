// References held by components: a handle looked up afresh at every use, so a destroyed
// target reads as empty instead of dangling.
#pragma once

#include "platform/engine/errors.h"
#include "platform/engine/types.h"

namespace engine {

class SceneObject;
class Component;

// Looks handles up; implemented by the runtime. Returns nullptr for an empty or stale handle.
class Resolver {
public:
    virtual ~Resolver() = default;
    virtual SceneObject* resolveObject(Handle h) const = 0;
    virtual Component* resolveComponent(Handle h) const = 0;
};

// A reference to a scene object. Dereferencing an empty one raises NullReference.
class ObjectRef {
public:
    ObjectRef() = default;
    ObjectRef(const Resolver* resolver, Handle handle) : resolver_(resolver), handle_(handle) {}

    SceneObject* get() const { return resolver_ ? resolver_->resolveObject(handle_) : nullptr; }
    SceneObject& operator*() const { return checked(); }
    SceneObject* operator->() const { return &checked(); }
    explicit operator bool() const { return get() != nullptr; }
    Handle handle() const { return handle_; }
    const Resolver* resolver() const { return resolver_; }

private:
    SceneObject& checked() const {
        SceneObject* object = get();
        if (!object) throw NullReference("scene object");
        return *object;
    }
    const Resolver* resolver_ = nullptr;
    Handle handle_;
};

// A reference to a component of kind T (checked when the reference was made).
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(const Resolver* resolver, Handle handle) : resolver_(resolver), handle_(handle) {}

    T* get() const { return resolver_ ? static_cast<T*>(resolver_->resolveComponent(handle_)) : nullptr; }
    T& operator*() const { return checked(); }
    T* operator->() const { return &checked(); }
    explicit operator bool() const { return get() != nullptr; }
    Handle handle() const { return handle_; }

private:
    T& checked() const {
        T* component = get();
        if (!component) throw NullReference("component");
        return *component;
    }
    const Resolver* resolver_ = nullptr;
    Handle handle_;
};

}  // namespace engine
