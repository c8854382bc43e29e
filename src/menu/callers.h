// The callers a call can come from, found by name. Until callers are saved on the device there
// is one, the app's own (its name as the call screen shows it).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace menu {

struct Caller {
    std::string name;
};

// The caller of that name, exactly as written; nothing when there is none.
std::optional<Caller> findCaller(std::string_view name);

}  // namespace menu
