/*
 * Keeps class descriptions in a map under their own names, whose nodes keep found pointers valid
 * as more are added.
 */
#include "runtime/class_table.h"

#include <stdexcept>

namespace runtime {

void ClassTable::add(engine::ClassInfo info) {
    // Copied first: emplace may move info away, and the error message still needs the name.
    std::string name = info.name;
    if (!classes_.emplace(name, std::move(info)).second)
        throw std::logic_error("component class '" + name + "' registered twice");
}

const engine::ClassInfo* ClassTable::find(std::string_view name) const {
    auto it = classes_.find(name);
    return it == classes_.end() ? nullptr : &it->second;
}

}  // namespace runtime
