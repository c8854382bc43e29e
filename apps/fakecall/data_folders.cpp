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

std::string joined(const std::vector<std::filesystem::path>& folders) {
    std::string text;
    for (std::size_t i = 0; i < folders.size(); ++i)
        text += (i == 0 ? "" : i + 1 == folders.size() ? " or " : ", ") + folders[i].string();
    return text;
}

// The first root whose sub folder has file; throws naming the sub folder of every root.
std::filesystem::path firstWith(const std::vector<std::filesystem::path>& roots, const char* sub,
                                const std::filesystem::path& file, std::string_view what) {
    std::vector<std::filesystem::path> tried;
    for (const auto& root : roots) {
        tried.push_back(root / sub);
        std::error_code ec;
        if (std::filesystem::is_regular_file(tried.back() / file, ec)) return tried.back();
    }
    throw std::runtime_error(fmt::format("cannot find {}: no {} in {}", what, file.string(), joined(tried)));
}

}  // namespace

std::vector<std::filesystem::path> dataRoots(const std::filesystem::path& programDir,
                                             const std::filesystem::path& sourceTree) {
    std::vector<std::filesystem::path> roots{(programDir.parent_path() / "share" / "fakecall").lexically_normal()};
    if (!sourceTree.empty()) roots.push_back(sourceTree);
    return roots;
}

std::filesystem::path programDir() {
    std::error_code ec;
    const auto program = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) throw std::runtime_error("cannot tell where the program is (/proc/self/exe): " + ec.message());
    return program.parent_path();
}

std::optional<std::filesystem::path> callerFolder(const char* xdgDataHome, const char* home) {
    if (xdgDataHome && std::filesystem::path(xdgDataHome).is_absolute())
        return std::filesystem::path(xdgDataHome) / "fakecall";
    if (home && *home) return std::filesystem::path(home) / ".local" / "share" / "fakecall";
    return std::nullopt;
}

void findDataFolders(Options& options, const std::vector<std::filesystem::path>& roots) {
    if (options.assets.empty()) {
        options.assets = firstWith(roots, "assets", kSceneList, "the assets (--assets DIR names them)");
    } else {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(options.assets / kSceneList, ec))
            throw OptionError(fmt::format("--assets: no {} in {}", kSceneList.string(), options.assets.string()));
    }
    options.config = firstWith(roots, "config", kDeployment, "the configuration");
}

}  // namespace fakecall
