#include "menu/callers.h"

namespace menu {

namespace {

constexpr std::string_view kOwnCaller = "Alex Morgan";  // the call screen's CallerName

}  // namespace

std::optional<Caller> findCaller(std::string_view name, engine::CallerStore* store) {
    if (name == kOwnCaller) return Caller{std::string(name), ""};
    if (!store) return std::nullopt;
    const std::optional<engine::SavedCaller> saved = store->findByName(std::string(name));
    if (!saved) return std::nullopt;
    return Caller{saved->name, saved->id};
}

}  // namespace menu
