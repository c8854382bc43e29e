// Every component class the app's scenes may name: the runtime's own, the app's, and the
// simulated ad networks' event-dispatch class.
#pragma once

#include "runtime/class_table.h"

namespace fakecall {

void addAppClasses(runtime::ClassTable& classes);

}  // namespace fakecall
