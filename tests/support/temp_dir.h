// A fresh folder of its own under the system's temporary folder, for a test's files: tests run
// side by side, and under node every process has the same pid, so fixed or pid-based names clash.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace testing_support {

inline std::filesystem::path makeTempDir(const std::string& prefix = "fakecall-test") {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed for " + pattern);
    return pattern;
}

}  // namespace testing_support
