// The chosen caller on the call screen: its name, picture, texts, voice and ringtone put into the
// settings the call scene already has, when the scene is read and before anything is made from
// it. The scene's components stay as they are.
#pragma once

#include <string_view>

#include "runtime/callers/caller_files.h"
#include "runtime/runtime.h"

namespace fakecall {

inline constexpr std::string_view kCallScene = "Call";
// Pixels on a side of a caller's picture: the reference size the call scene draws CallerPicture at.
inline constexpr int kCallerPictureSide = 460;

// Fills the call scene's settings from the caller; a part the caller has none of (no picture,
// an empty message) leaves the scene's. Throws std::runtime_error naming an object or setting
// the scene does not have.
void applyCaller(runtime::SceneData& scene, const runtime::LoadedCaller& caller);

// Makes the runtime fill the call scene from the store's chosen caller each time it loads; a
// chosen caller that cannot be loaded is a logged warning and the project's caller rings.
void useCallers(runtime::Runtime& runtime, runtime::CallerFiles& store);

}  // namespace fakecall
