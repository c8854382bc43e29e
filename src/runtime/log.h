// The engine log: entries with the app time, a level and the text exactly as given.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/services.h"

namespace runtime {

enum class LogLevel { Info, Warning, Error };

const char* levelName(LogLevel level);

struct LogEntry {
    double time = 0.0;  // app seconds
    LogLevel level = LogLevel::Info;
    std::string text;
};

class RuntimeLog final : public engine::Log {
public:
    using Sink = std::function<void(const LogEntry&)>;

    void info(std::string_view text) override { write(LogLevel::Info, text); }
    void warning(std::string_view text) override { write(LogLevel::Warning, text); }
    void error(std::string_view text) override { write(LogLevel::Error, text); }
    void write(LogLevel level, std::string_view text);

    // Where entries go besides memory; called on the thread that logs (the main thread).
    void addSink(Sink sink) { sinks_.push_back(std::move(sink)); }
    // Keeps every entry in memory for entries(); off by default so long runs stay flat.
    void keepEntries(bool keep) { keep_ = keep; }
    const std::vector<LogEntry>& entries() const { return entries_; }
    void clear() { entries_.clear(); }
    // The app time that entries are stamped with.
    void setTime(double seconds) { now_ = seconds; }

    // Texts of the kept entries of one level, in order.
    std::vector<std::string> texts(LogLevel level) const;

private:
    std::vector<Sink> sinks_;
    std::vector<LogEntry> entries_;
    bool keep_ = false;
    double now_ = 0.0;
};

}  // namespace runtime
