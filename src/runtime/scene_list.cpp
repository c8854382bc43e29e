#include "runtime/scene_list.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "runtime/assets.h"

namespace runtime {

SceneList SceneList::load(const std::filesystem::path& listFile) {
    std::ifstream in(listFile);
    if (!in) throw std::runtime_error(listFile.string() + ": cannot be read");
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(in);
    } catch (const nlohmann::json::exception& e) {  // parse_error, and out_of_range for a number past a double
        throw std::runtime_error(listFile.string() + ": not valid JSON: " + e.what());
    }
    if (!j.is_object()) throw std::runtime_error(listFile.string() + ": /: expected { \"Scene name\": \"file.json\" }");
    SceneList list;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string where = listFile.string() + ": /" + it.key();
        if (!it.value().is_string()) throw std::runtime_error(where + ": expected a file name");
        auto file = resolveAssetPath(listFile.parent_path(), it.value().get<std::string>());
        if (!file)
            throw std::runtime_error(where + ": no file \"" + it.value().get<std::string>() + "\" beside the list");
        list.add(it.key(), *file);
    }
    return list;
}

std::optional<std::filesystem::path> SceneList::find(std::string_view name) const {
    auto it = files_.find(name);
    if (it == files_.end()) return std::nullopt;
    return it->second;
}

}  // namespace runtime
