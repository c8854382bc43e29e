// The base of every component. The runtime makes it, fills its settings from the scene, and calls:
//   onCreate()      once, when it is made (after its settings are filled)
//   onFirstFrame()  once, just before its first per-frame call
//   onFrame()       once per frame while its object is active in the hierarchy
//   onDestroy()     once, at the end of the frame in which it or its object was destroyed
#pragma once

#include <string_view>

#include "platform/engine/engine.h"
#include "platform/engine/refs.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/value.h"

namespace engine {

struct ClassInfo;
struct ComponentAccess;

class Component {
public:
    virtual ~Component() = default;
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    Handle handle() const { return self_; }
    SceneObject& object() const { return *owner_; }
    const ClassInfo& classInfo() const { return *class_; }

protected:
    virtual void onCreate() {}
    virtual void onFirstFrame() {}
    virtual void onFrame() {}
    virtual void onDestroy() {}

    Engine& engine() const { return *engine_; }
    Log& log() const { return engine_->log(); }
    float deltaTime() const { return engine_->time().deltaTime(); }

    // Delayed call of one of this component's own operations, by name.
    void callLater(std::string_view operation, float seconds) {
        engine_->scheduler().callLater(*this, operation, seconds);
    }
    void startRoutine(std::string_view routine, Value argument = {}) {
        engine_->scheduler().startRoutine(*this, routine, std::move(argument));
    }
    void stopRoutines(std::string_view routine) { engine_->scheduler().stopRoutines(*this, routine); }

    // A reference to this component (T: its own class) for work handed over to run later: it
    // reads as empty once the component is destroyed. Copy it on any thread; resolve it only on
    // the main thread.
    template <class T>
    Ref<T> selfRef() const {
        return Ref<T>(owner_.resolver(), self_);
    }

private:
    friend struct ComponentAccess;  // the runtime's way in: attaching and the four calls
    Engine* engine_ = nullptr;
    const ClassInfo* class_ = nullptr;
    Handle self_;
    ObjectRef owner_;
};

}  // namespace engine
