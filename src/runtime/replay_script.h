// Replay scripts: one action a line, at an app time in seconds.
//
//   # comments run from '#' to the end of the line
//   1.5 press StartCall        presses the button on the active object of that name
//   4   key Escape             a key, as if typed on the keyboard
//   5   type Sam Lee           the rest of the line typed into the focused text field
//
// Times are seconds of app time, not negative, and never go backwards from one action to the next.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace runtime {

// A refused script; what() reads "FILE:LINE: message".
class ReplayScriptError : public std::runtime_error {
public:
    ReplayScriptError(const std::string& fileName, int line, const std::string& message);
    int line() const { return line_; }

private:
    int line_;
};

struct ReplayAction {
    enum class Kind { Press, Key, Type };
    double seconds = 0.0;  // app time
    Kind kind = Kind::Press;
    std::string target;  // object name (may hold spaces), key name, or the text typed
    int line = 0;        // 1-based, for messages
};

// Parses the text of the script called fileName (used in messages). Throws ReplayScriptError.
std::vector<ReplayAction> parseReplayScript(std::string_view text, const std::string& fileName);

}  // namespace runtime
