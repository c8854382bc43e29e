// Where fakecall finds its assets and its configuration: beside the program as a package lays it
// out (PROGRAM_DIR/../share/fakecall/assets and .../config), else in the source tree it was built
// from (a development build only).
#pragma once

#include <filesystem>
#include <optional>
#include <vector>

namespace fakecall {

// The folders holding assets/ and config/, in the order they are looked in:
// programDir/../share/fakecall, then sourceTree unless it is empty.
std::vector<std::filesystem::path> dataRoots(const std::filesystem::path& programDir,
                                             const std::filesystem::path& sourceTree);

// The folder of the running program (from /proc/self/exe). Throws std::runtime_error.
std::filesystem::path programDir();

// Where the user's callers are kept: $XDG_DATA_HOME/fakecall, or ~/.local/share/fakecall when
// XDG_DATA_HOME is unset, empty or relative (as the base directory rules say); nullopt without a
// HOME either.
std::optional<std::filesystem::path> callerFolder(const char* xdgDataHome, const char* home);

// Fills options.assets (unless --assets gave it) and options.config from the first root that has
// them. Throws OptionError for an --assets folder without scenes/scenes.json, and
// std::runtime_error when no root has them; both messages name every folder looked in.
struct Options;
void findDataFolders(Options& options, const std::vector<std::filesystem::path>& roots);

}  // namespace fakecall
