/*
 * Stamps each message with the app time last set, hands it to the sinks in the order they were
 * added, and stores it only while keeping is on.
 */
#include "runtime/log.h"

namespace runtime {

const char* levelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "INFO";
        case LogLevel::Warning: return "WARNING";
        case LogLevel::Error: return "ERROR";
    }
    return "?";
}

void RuntimeLog::write(LogLevel level, std::string_view text) {
    if (sinks_.empty() && !keep_) return;  // nobody reads it: no entry is made
    LogEntry entry{now_, level, std::string(text)};
    for (const Sink& sink : sinks_) sink(entry);
    // Moved last, since the sinks read the entry first.
    if (keep_) entries_.push_back(std::move(entry));
}

std::vector<std::string> RuntimeLog::texts(LogLevel level) const {
    std::vector<std::string> out;
    for (const LogEntry& e : entries_)
        if (e.level == level) out.push_back(e.text);
    return out;
}

}  // namespace runtime
