/*
 * Loads the table of scene names and their files, checking every entry before the list is
 * returned. Each file name is resolved against the folder of the list itself, and one bad entry
 * throws, so no partial list comes back.
 */
#include "runtime/scene_list.h"

#include <fmt/format.h>

#include "checked_json/checked_json.h"
#include "runtime/assets.h"

namespace runtime {

SceneList SceneList::load(const std::filesystem::path& listFile) {
    const checked_json::Document document(checked_json::readFile(listFile, kMaxSceneListBytes), listFile.string());
    const checked_json::Cursor root = document.root();
    if (!root.isObject()) root.fail("expected { \"Scene name\": \"file.json\" }");
    SceneList list;
    root.forEachMember([&](const std::string& name, const checked_json::Cursor& entry) {
        // Tested before the entry is added: the 64th still fits and the 65th fails.
        if (list.files_.size() == kMaxScenes) root.fail(fmt::format("more than {} scenes listed", kMaxScenes));
        if (name.size() > kMaxSceneNameBytes)
            entry.fail(
                fmt::format("a scene name of {} bytes is longer than the {} allowed", name.size(), kMaxSceneNameBytes));
        if (!entry.isText()) entry.fail("expected a file name");
        auto file = resolveAssetPath(listFile.parent_path(), entry.text());
        if (!file) entry.fail("no file " + checked_json::quotedName(entry.text()) + " beside the list");
        list.add(name, *file);
    });
    return list;
}

std::optional<std::filesystem::path> SceneList::find(std::string_view name) const {
    // The map's std::less<> comparator lets a string_view be looked up directly, without building
    // a string.
    auto it = files_.find(name);
    if (it == files_.end()) return std::nullopt;
    return it->second;
}

}  // namespace runtime
