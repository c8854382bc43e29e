/*
 * Turns a script's text into a list of actions in one pass over its lines. For each line it cuts
 * the comment, skips what is then blank, peels off the time and the verb with firstWord(), and
 * takes what is left as the target. The first line that breaks a rule throws, so a caller gets
 * either the whole script or an error naming the line. Each time is checked against the action
 * before it, so the list comes out in time order.
 */
#include "runtime/replay_script.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <version>

#include "checked_json/checked_json.h"

namespace runtime {

namespace {

// '\r' counts as a blank so that files with CRLF line ends parse the same; '\n' is absent because
// lines are split first.
constexpr std::string_view kBlanks = " \t\r";

std::string_view trim(std::string_view s) {
    const auto first = s.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(kBlanks) - first + 1);
}

// Splits off the first blank-separated word; rest gets what follows, trimmed.
std::string_view firstWord(std::string_view s, std::string_view& rest) {
    const auto end = s.find_first_of(kBlanks);
    rest = end == std::string_view::npos ? std::string_view{} : trim(s.substr(end));
    return s.substr(0, end);
}

// The number that the whole of text spells, or nothing.
std::optional<double> parseNumber(std::string_view text) {
    double value = 0.0;
#if __cpp_lib_to_chars
    // end must reach the end of the text, or "1.5s" would pass as 1.5.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
#else
    // libc++ 13 (emscripten's) has no floating-point from_chars. Its C library's strtod reads no
    // locale; what from_chars would refuse (a sign '+', hex, blanks) is refused first, and so are
    // inf and nan, which are no times either.
    if (text.empty() || text.find_first_not_of("0123456789.eE-") != std::string_view::npos) return std::nullopt;
    // strtod needs a terminated string, which a view does not promise.
    const std::string copy(text);
    char* end = nullptr;
    // A successful strtod leaves errno alone, so an old ERANGE must be cleared first.
    errno = 0;
    value = std::strtod(copy.c_str(), &end);
    if (errno == ERANGE || end != copy.c_str() + copy.size()) return std::nullopt;
#endif
    return value;
}

}  // namespace

ReplayScriptError::ReplayScriptError(const std::string& fileName, int line, const std::string& message)
    : std::runtime_error(fileName + ":" + std::to_string(line) + ": " + message), line_(line) {}

std::vector<ReplayAction> parseReplayScript(std::string_view text, const std::string& fileName) {
    std::vector<ReplayAction> actions;
    int lineNumber = 0;
    for (std::size_t start = 0; start < text.size();) {
        ++lineNumber;
        const std::size_t newline = std::min(text.find('\n', start), text.size());
        std::string_view line = text.substr(start, newline - start);
        // Without a last newline, newline is text.size(), so start lands past the end and the loop
        // stops.
        start = newline + 1;
        // The cut comes before any parsing, so a '#' cannot be part of a name or typed text.
        line = trim(line.substr(0, line.find('#')));
        if (line.empty()) continue;
        auto fail = [&](const std::string& message) { return ReplayScriptError(fileName, lineNumber, message); };

        std::string_view rest;
        const std::string_view time = firstWord(line, rest);
        ReplayAction action;
        action.line = lineNumber;
        const std::optional<double> seconds = parseNumber(time);
        // from_chars reads "inf" and "nan" as numbers, and nan would slip through the comparisons
        // below.
        if (!seconds || !std::isfinite(*seconds))
            throw fail(checked_json::quotedName(std::string(time)) + " is not a time in seconds");
        action.seconds = *seconds;
        if (action.seconds < 0.0) throw fail("the time " + std::string(time) + " is negative");
        // Equal times are allowed and keep their script order.
        if (!actions.empty() && action.seconds < actions.back().seconds)
            throw fail("the time " + std::string(time) + " comes before the previous action's");

        // firstWord() takes its input by value, so rest can be both source and result: "type Sam
        // Lee" gives "type" and leaves "Sam Lee".
        const std::string_view verb = firstWord(rest, rest);
        if (verb == "press") action.kind = ReplayAction::Kind::Press;
        else if (verb == "key") action.kind = ReplayAction::Kind::Key;
        else if (verb == "type") action.kind = ReplayAction::Kind::Type;
        else if (verb.empty()) throw fail("an action (press, key or type) is missing after the time");
        else
            throw fail("unknown action " + checked_json::quotedName(std::string(verb)) +
                       " (expected press, key or type)");

        if (rest.empty()) {
            if (verb == "press") throw fail("an object name is missing");
            if (verb == "key") throw fail("a key name is missing");
            throw fail("the text to type is missing");
        }
        if (action.kind == ReplayAction::Kind::Key && rest.find_first_of(kBlanks) != std::string_view::npos)
            throw fail("a key name is one word, not " + checked_json::quotedName(std::string(rest)));
        action.target = std::string(rest);
        actions.push_back(std::move(action));
    }
    return actions;
}

}  // namespace runtime
