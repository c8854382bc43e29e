/*
 * Turns the argument list into a WebOptions by walking it in name and value pairs; a repeated name
 * keeps its last value. Numbers and the renderer are checked as they are read, and the first bad
 * one ends the parse with an InputError. Rules that span several parameters wait until the whole
 * list is read, so the order of the pairs does not matter to them.
 */
#include "web_options.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "app_core.h"
#include "requested_call.h"

namespace fakecall {

namespace {

constexpr int kMaxFps = 1000;

bool parseWhole(std::string_view text, int& out) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // from_chars stops at the first character it cannot use: "30x" gives 30 with end at the x,
    // which the second test refuses.
    return ec == std::errc() && end == text.data() + text.size();
}

// libc++ 13 (emscripten's) has no from_chars for floating point.
bool parseSeconds(const std::string& text, double& out) {
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    // For an empty text strtod leaves end at the start, which is also the text's end, so emptiness
    // needs its own test. isfinite refuses "inf", "nan" and an overflow such as "1e999".
    return !text.empty() && end == text.c_str() + text.size() && std::isfinite(out) && out >= 0.0;
}

}  // namespace

WebOptions parseWebOptions(std::span<const std::string> args) {
    WebOptions o;
    std::optional<std::string> callName, callIn;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& name = args[i];
        if (i + 1 >= args.size()) throw InputError(name + " needs a value");
        // Moves i onto the value, so the loop's own ++i lands on the next name.
        const std::string& value = args[++i];
        if (name == "--fixed") {
            int fps = 0;
            if (!parseWhole(value, fps) || fps < 1 || fps > kMaxFps)
                throw InputError("fixed: \"" + value + "\" is not a whole number of frames per second (1 to " +
                                 std::to_string(kMaxFps) + ")");
            o.fixedFps = fps;
        } else if (name == "--seconds") {
            double s = 0.0;
            if (!parseSeconds(value, s))
                throw InputError("seconds: \"" + value + "\" is not a number of seconds (0 or more)");
            o.seconds = s;
        } else if (name == "--script") o.script = value;
        else if (name == "--ads") o.ads = value;
        else if (name == "--scene") o.scene = value;
        else if (name == "--renderer") {
            if (value == "gl") o.renderer = host::RendererKind::Gl;
            else if (value == "software") o.renderer = host::RendererKind::Software;
            else throw InputError("renderer: \"" + value + "\" is not gl or software");
        } else if (name == "--call") callName = value;
        else if (name == "--in") callIn = value;
        else throw InputError("unknown parameter \"" + name.substr(2) + "\"");
    }
    if (callIn && !callName) throw InputError("in= needs call=NAME");
    if (callName && o.scene != "Menu") throw InputError("call: the menu schedules the call: it needs scene=Menu");
    if (callName) o.call = parseRequestedCall(*callName, callIn.value_or("0"), "call", "in");
    return o;
}

}  // namespace fakecall
