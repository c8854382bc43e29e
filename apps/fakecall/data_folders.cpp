/*
 * Works out the folders the program reads from, starting at its own location, and checks that each
 * holds the file that marks it. The path functions only compute; findDataFolders does the checking
 * and fills the options.
 */
#include "data_folders.h"

#include <fmt/format.h>

#include <stdexcept>
#include <string_view>
#include <system_error>

#include "options.h"

namespace fakecall {

namespace {

const std::filesystem::path kSceneList = std::filesystem::path("scenes") / "scenes.json";
const std::filesystem::path kDeployment = "deployment.json";

// root/sub when it has file; throws naming that folder otherwise.
std::filesystem::path folderWith(const std::filesystem::path& root, const char* sub, const std::filesystem::path& file,
                                 std::string_view what) {
    const auto folder = root / sub;
    std::error_code ec;
    // With an error code, a folder that cannot be read counts as lacking the file instead of
    // throwing an exception of its own.
    if (std::filesystem::is_regular_file(folder / file, ec)) return folder;
    throw std::runtime_error(fmt::format("cannot find {}: no {} in {}", what, file.string(), folder.string()));
}

}  // namespace

std::filesystem::path dataRoot(const std::filesystem::path& programDir) {
    // For /usr/bin this gives /usr/share/fakecall. The step up is made on the text of the path,
    // without asking the file system.
    return (programDir.parent_path() / "share" / "fakecall").lexically_normal();
}

std::filesystem::path programDir() {
    std::error_code ec;
    const auto program = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) throw std::runtime_error("cannot tell where the program is (/proc/self/exe): " + ec.message());
    return program.parent_path();
}

std::optional<std::filesystem::path> callerFolder(const char* xdgDataHome, const char* home) {
    // The null check comes first because a path cannot be built from a null pointer.
    if (xdgDataHome && std::filesystem::path(xdgDataHome).is_absolute())
        return std::filesystem::path(xdgDataHome) / "fakecall";
    if (home && *home) return std::filesystem::path(home) / ".local" / "share" / "fakecall";
    return std::nullopt;
}

void findDataFolders(Options& options, const std::filesystem::path& root) {
    if (options.assets.empty()) {
        options.assets = folderWith(root, "assets", kSceneList, "the assets (--assets DIR names them)");
    } else {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(options.assets / kSceneList, ec))
            throw OptionError(fmt::format("--assets: no {} in {}", kSceneList.string(), options.assets.string()));
    }
    // Taken from root even when --assets names another folder.
    options.config = folderWith(root, "config", kDeployment, "the configuration");
}

}  // namespace fakecall
