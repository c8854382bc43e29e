// The component classes the app and the runtime know, by name.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/engine/class_info.h"

namespace runtime {

class ClassTable final : public engine::ClassRegistry {
public:
    using engine::ClassRegistry::add;
    // A second class of the same name is a programming error and throws std::logic_error.
    void add(engine::ClassInfo info) override;
    const engine::ClassInfo* find(std::string_view name) const;

private:
    std::map<std::string, engine::ClassInfo, std::less<>> classes_;
};

}  // namespace runtime
