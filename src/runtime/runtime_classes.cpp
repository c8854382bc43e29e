#include "runtime/runtime_classes.h"

#include "runtime/button.h"

namespace runtime {

void addRuntimeClasses(ClassTable& classes) {
    classes.add<Button>("Button");
}

}  // namespace runtime
