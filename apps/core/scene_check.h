// Every scene of the app's scene list read and checked at start, so that a mistake in any of
// them stops the start naming the file and the place, not only once its screen is opened.
#pragma once

#include <string>
#include <vector>

#include "runtime/assets.h"
#include "runtime/scene_file.h"
#include "runtime/scene_list.h"

namespace fakecall {

// The assets as the check reads them: pictures through the app's loader (kept for the first
// scene), sounds by their headers only (checkHeader, with the loader's messages); a sound is
// decoded when its scene is made.
class CheckedAssets final : public runtime::AssetLoader {
public:
    using CheckHeader = double (*)(const std::filesystem::path& file);
    CheckedAssets(runtime::AssetLoader& pictures, CheckHeader checkHeader)
        : pictures_(pictures), checkHeader_(checkHeader) {}
    std::shared_ptr<engine::Texture> loadTexture(const std::filesystem::path& file) override;
    std::shared_ptr<engine::AudioClip> loadClip(const std::filesystem::path& file) override;

private:
    runtime::AssetLoader& pictures_;
    CheckHeader checkHeader_;
};

struct CheckedScenes {
    std::vector<runtime::SceneData> scenes;  // held until the first scene is made: its assets stay loaded
    std::vector<std::string> warnings;       // OpenScene arguments that name no listed scene
};

// Reads every listed scene as loading it would. Throws runtime::SceneError for the first refused.
CheckedScenes checkScenes(const runtime::SceneList& list, const runtime::SceneContext& context);

}  // namespace fakecall
