// The app's scene list: the only way from a scene name to a file.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace runtime {

inline constexpr std::size_t kMaxSceneListBytes = std::size_t{1} << 20;  // 1 MiB
inline constexpr std::size_t kMaxScenes = 64;           // entries of the list: each is read and checked at start
inline constexpr std::size_t kMaxSceneNameBytes = 100;  // names are listed whole in messages

class SceneList {
public:
    SceneList() = default;
    // Reads { "Name": "file.json", ... }; files are relative to the list's folder and may not
    // leave it; at most kMaxScenes entries, names of at most kMaxSceneNameBytes. Throws checked_json::FileError naming
    // the file and the entry.
    static SceneList load(const std::filesystem::path& listFile);

    void add(std::string name, std::filesystem::path file) { files_[std::move(name)] = std::move(file); }
    std::optional<std::filesystem::path> find(std::string_view name) const;
    const std::map<std::string, std::filesystem::path, std::less<>>& all() const { return files_; }

private:
    std::map<std::string, std::filesystem::path, std::less<>> files_;
};

}  // namespace runtime
