// The callers a call can come from, found by name: the app's own (its name as the call screen
// shows it) and those saved on the device.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/callers.h"

namespace menu {

struct Caller {
    std::string name;
    std::string id;  // the store's id of a saved caller; empty for the app's own
};

// The caller of that name, exactly as written (the app's own first, then the store's, when there
// is one); nothing when there is none or only a damaged one.
std::optional<Caller> findCaller(std::string_view name, engine::CallerStore* store);

}  // namespace menu
