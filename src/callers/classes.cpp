/*
 * Adds the caller list and the caller editor to the engine's class registry by name.
 */
#include "callers/classes.h"

#include "callers/caller_editor.h"
#include "callers/caller_list.h"

namespace callers {

void addClasses(engine::ClassRegistry& classes) {
    classes.add<CallerList>("CallerList");
    classes.add<CallerEditor>("CallerEditor");
}

}  // namespace callers
