/*
 * Writes text through C stdio and remembers the first failure as a message instead of throwing,
 * apart from a failed open; once it is set, write and flush do nothing.
 */
#include "checked_file.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace fakecall {

CheckedFile::CheckedFile(std::string name) : name_(std::move(name)) {
    if (name_ == "-") {
        file_ = stdout;
        return;
    }
    file_ = std::fopen(name_.c_str(), "w");
    if (!file_) throw std::runtime_error("cannot write " + name_ + ": " + std::strerror(errno));
    ownsFile_ = true;
}

CheckedFile::~CheckedFile() { close(); }

void CheckedFile::write(std::string_view text) {
    if (!file_ || !failure_.empty()) return;
    if (std::fwrite(text.data(), 1, text.size(), file_) != text.size()) fail();
}

void CheckedFile::flush() {
    if (!file_ || !failure_.empty()) return;
    if (std::fflush(file_) != 0) fail();
}

void CheckedFile::close() {
    if (!file_) return;
    flush();
    // The file is closed even after an earlier failure, whose message is kept.
    if (ownsFile_ && std::fclose(file_) != 0 && failure_.empty()) fail();
    file_ = nullptr;
}

void CheckedFile::fail() {
    // Saved first, since building the strings below may change errno.
    const int error = errno;
    failure_ = "cannot write " + (name_ == "-" ? std::string("the standard output") : name_) + ": " +
               (error ? std::strerror(error) : "write failed");
}

}  // namespace fakecall
