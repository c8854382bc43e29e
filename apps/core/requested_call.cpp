/*
 * Turns the name and delay given as text into a RequestedCall, or throws an InputError that names
 * the option at fault.
 */
#include "requested_call.h"

#include <cmath>
#include <cstdlib>

#include <fmt/format.h>

#include "app_core.h"
#include "checked_json/checked_json.h"

namespace fakecall {

engine::RequestedCall parseRequestedCall(const std::string& name, const std::string& seconds,
                                         std::string_view callOption, std::string_view inOption) {
    // The limit counts bytes, so a name in UTF-8 with accented letters may have fewer characters
    // than 60.
    if (name.empty() || name.size() > kMaxCallerNameBytes)
        throw InputError(fmt::format("{}: {} is not a caller's name (1 to {} bytes)", callOption,
                                     checked_json::quotedName(name), kMaxCallerNameBytes));
    // The cast keeps UTF-8 bytes from 0x80 up from looking negative and being refused as control
    // characters. Positions are reported from 1.
    for (std::size_t i = 0; i < name.size(); ++i)
        if (const auto c = static_cast<unsigned char>(name[i]); c < 0x20 || c == 0x7f)
            throw InputError(fmt::format("{}: the name has a control character at byte {}", callOption, i + 1));
    // libc++ 13 (emscripten's) has no from_chars for floating point.
    char* end = nullptr;
    const double wait = std::strtod(seconds.c_str(), &end);
    // The whole text must be consumed, so "5s" is refused. The negated range test also refuses
    // NaN, for which both comparisons are false.
    if (seconds.empty() || end != seconds.c_str() + seconds.size() || !(wait >= 0.0 && wait <= kMaxCallDelaySeconds))
        throw InputError(fmt::format("{}: {} is not a number of seconds (0 to {:g})", inOption,
                                     checked_json::quotedName(seconds), kMaxCallDelaySeconds));
    return engine::RequestedCall{
        .callerName = name, .inSeconds = static_cast<float>(wait), .origin = std::string(callOption)};
}

}  // namespace fakecall
