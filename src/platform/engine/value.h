// Arguments of named operations and routines: none, a flag, a number, a text, a colour or a 3-vector.
#pragma once

#include <string>
#include <variant>

#include "platform/engine/types.h"

namespace engine {

using Value = std::variant<std::monostate, bool, float, std::string, Color, Vec3>;

enum class ArgKind { None, Flag, Number, Text, Color, Vec3 };

// The kind that a Value holds.
inline ArgKind kindOf(const Value& v) { return static_cast<ArgKind>(v.index()); }

inline const char* argKindName(ArgKind kind) {
    switch (kind) {
        case ArgKind::None: return "none";
        case ArgKind::Flag: return "flag";
        case ArgKind::Number: return "number";
        case ArgKind::Text: return "text";
        case ArgKind::Color: return "colour";
        case ArgKind::Vec3: return "3-vector";
    }
    return "?";
}

}  // namespace engine
