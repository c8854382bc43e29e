// The Callers screens' component classes.
#pragma once

#include "platform/engine/class_info.h"

namespace callers {

void addClasses(engine::ClassRegistry& classes);

}  // namespace callers
