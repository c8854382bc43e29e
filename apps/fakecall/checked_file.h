// A text file, or standard output, written with every write, flush and close checked. The first
// failure is kept, naming the file; nothing is written after it. Main thread.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace fakecall {

class CheckedFile {
public:
    // name "-" is standard output. Throws std::runtime_error naming the file when it cannot be
    // created.
    explicit CheckedFile(std::string name);
    ~CheckedFile();  // closes; call close() first to learn whether that failed
    CheckedFile(const CheckedFile&) = delete;
    CheckedFile& operator=(const CheckedFile&) = delete;

    void write(std::string_view text);
    // Hands what was written to the system (each frame, so a pipe or a tail sees it then).
    void flush();
    // Flushes and closes (standard output is only flushed); later writes are dropped.
    void close();

    // "cannot write FILE: reason" after a failure; empty while everything succeeded.
    const std::string& failure() const { return failure_; }

private:
    void fail();

    std::string name_;
    std::FILE* file_ = nullptr;
    bool ownsFile_ = false;
    std::string failure_;
};

}  // namespace fakecall
