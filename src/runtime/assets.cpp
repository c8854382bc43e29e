/*
 * Turns a scene file's path into an existing regular file under the assets root, or nothing.
 */
#include "runtime/assets.h"

namespace runtime {

std::optional<std::filesystem::path> resolveAssetPath(const std::filesystem::path& root, std::string_view relative) {
    const std::filesystem::path rel(relative);
    if (rel.empty() || rel.is_absolute() || rel.has_root_name()) return std::nullopt;
    // Checked before normalising, which would fold "a/../b" into "b" and hide the "..".
    for (const auto& part : rel)
        if (part == "..") return std::nullopt;
    std::filesystem::path file = root / rel.lexically_normal();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
    return file;
}

}  // namespace runtime
