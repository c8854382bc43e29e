// The runtime's way into a component: attaching it and making its four lifecycle calls.
#pragma once

#include "platform/engine/class_info.h"
#include "platform/engine/component.h"

namespace engine {

struct ComponentAccess {
    static void attach(Component& c, Engine& engine, const ClassInfo& info, Handle self, ObjectRef owner) {
        c.engine_ = &engine;
        c.class_ = &info;
        c.self_ = self;
        c.owner_ = owner;
    }
    static void create(Component& c) { c.onCreate(); }
    static void firstFrame(Component& c) { c.onFirstFrame(); }
    static void frame(Component& c) { c.onFrame(); }
    static void destroy(Component& c) { c.onDestroy(); }
};

}  // namespace engine
