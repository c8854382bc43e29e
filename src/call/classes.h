// The call screen's component classes.
#pragma once

#include "platform/engine/class_info.h"

namespace call {

void addClasses(engine::ClassRegistry& classes);

}  // namespace call
