// The menu's component classes.
#pragma once

#include "platform/engine/class_info.h"

namespace menu {

void addClasses(engine::ClassRegistry& classes);

}  // namespace menu
