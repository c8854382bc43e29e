// The component classes the runtime itself provides (buttons, widgets, audio sources).
#pragma once

#include "runtime/class_table.h"

namespace runtime {

void addRuntimeClasses(ClassTable& classes);

}  // namespace runtime
