// Loading pictures and sounds named in scene files. Paths are relative to the assets folder
// and may not leave it.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/audio.h"
#include "platform/engine/widgets.h"

namespace runtime {

// Turns a scene file's asset path into a file under root; nullopt when it is absolute,
// climbs out with "..", or names nothing.
std::optional<std::filesystem::path> resolveAssetPath(const std::filesystem::path& root, std::string_view relative);

// Implemented where the file formats live; raises std::runtime_error with a message on failure.
class AssetLoader {
public:
    virtual ~AssetLoader() = default;
    virtual std::shared_ptr<engine::Texture> loadTexture(const std::filesystem::path& file) = 0;
    virtual std::shared_ptr<engine::AudioClip> loadClip(const std::filesystem::path& file) = 0;
};

}  // namespace runtime
