// Every scene of the app's scene list read and checked at start, so that a mistake in any of
// them stops the start naming the file and the place, not only once its screen is opened.
#pragma once

#include <string>
#include <vector>

#include "runtime/scene_file.h"
#include "runtime/scene_list.h"

namespace fakecall {

struct CheckedScenes {
    std::vector<runtime::SceneData> scenes;  // held until the first scene is made: its assets stay loaded
    std::vector<std::string> warnings;       // OpenScene arguments that name no listed scene
};

// Reads every listed scene as loading it would. Throws runtime::SceneError for the first refused.
CheckedScenes checkScenes(const runtime::SceneList& list, const runtime::SceneContext& context);

}  // namespace fakecall
