// Where fakecall finds its assets and its configuration: beside the program as a package lays it
// out (PROGRAM_DIR/../share/fakecall/assets and .../config). A build tree lays out the same
// folders as links to the source tree, so a build's program and its package's are the same.
#pragma once

#include <filesystem>
#include <optional>

namespace fakecall {

// The folder holding assets/ and config/: programDir/../share/fakecall.
std::filesystem::path dataRoot(const std::filesystem::path& programDir);

// The folder of the running program (from /proc/self/exe). Throws std::runtime_error.
std::filesystem::path programDir();

// Where the user's callers are kept: $XDG_DATA_HOME/fakecall, or ~/.local/share/fakecall when
// XDG_DATA_HOME is unset, empty or relative (as the base directory rules say); nullopt without a
// HOME either.
std::optional<std::filesystem::path> callerFolder(const char* xdgDataHome, const char* home);

// Fills options.assets (unless --assets gave it) and options.config from root. Throws OptionError
// for an --assets folder without scenes/scenes.json, and std::runtime_error when root lacks
// them; both messages name the folder looked in.
struct Options;
void findDataFolders(Options& options, const std::filesystem::path& root);

}  // namespace fakecall
