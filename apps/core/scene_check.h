// Every scene of the app's scene list read and checked at start, so that a mistake in any of
// them stops the start naming the file and the place, not only once its screen is opened.
#pragma once

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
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
    // The first scene as read, held until it is made: its pictures stay loaded, and without
    // sounds (which the check reads by their headers only) it is made as it is, not read again.
    std::optional<runtime::SceneData> first;
    bool firstHasSounds = false;
    std::vector<std::string> warnings;  // OpenScene arguments that name no listed scene
};

// The check ended early because a stop was asked for (a stop signal).
class CheckStopped : public std::runtime_error {
public:
    CheckStopped() : std::runtime_error("the start-up check was stopped") {}
};

// Which of the list's files a check reads: a page checks its first scene before it shows and
// the others once it does.
enum class ScenesChecked { All, FirstOnly, AllButFirst };

// Reads every file of the list (of those chosen) once, as loading its scene would, keeping only
// the scene called firstScene. Asks stopRequested (may be empty) before each file. Throws
// runtime::SceneError for the first refused, CheckStopped when stopRequested said yes.
CheckedScenes checkScenes(const runtime::SceneList& list, std::string_view firstScene,
                          const runtime::SceneContext& context, const std::function<bool()>& stopRequested,
                          ScenesChecked which = ScenesChecked::All);

}  // namespace fakecall
