// The advertising component classes.
#pragma once

#include "platform/engine/class_info.h"

namespace ads {

void addClasses(engine::ClassRegistry& classes);

}  // namespace ads
