// Any replay script text gives actions in time order or a ReplayScriptError that names the file
// and a line of the script.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "runtime/replay_script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
    try {
        const auto actions = runtime::parseReplayScript(text, "fuzz.replay");
        for (std::size_t i = 0; i < actions.size(); ++i) {
            const auto& a = actions[i];
            if (a.target.empty() || a.line < 1 || a.line > lines || a.seconds < 0.0) std::abort();
            if (i > 0 && (a.seconds < actions[i - 1].seconds || a.line <= actions[i - 1].line)) std::abort();
        }
    } catch (const runtime::ReplayScriptError& e) {
        if (e.line() < 1 || e.line() > lines) std::abort();
        if (!std::string_view(e.what()).starts_with("fuzz.replay:" + std::to_string(e.line()) + ": ")) std::abort();
    }
    return 0;
}
