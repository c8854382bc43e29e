/*
 * Puts the chosen caller into the call scene's data before the runtime makes anything from it.
 * useCallers() installs a hook that loads the caller from the store, and applyCaller() writes its
 * parts over the settings of named objects. The work is done on a copy of the scene, so a failure
 * leaves the scene as it was read.
 */
#include "caller_scene.h"

#include <fmt/format.h>

#include "checked_json/checked_json.h"

namespace fakecall {

namespace {

// An empty object name matches every object, so the first component of the class wins, in scene
// order. The reference points into the scene's own vectors and lasts until they change.
runtime::SceneComponent& componentOf(runtime::SceneData& scene, std::string_view object, std::string_view cls) {
    for (runtime::SceneObjectData& o : scene.objects) {
        if (!object.empty() && o.name != object) continue;
        for (runtime::SceneComponent& c : o.components)
            if (c.cls->name == cls) return c;
    }
    throw std::runtime_error(
        fmt::format("the call scene has no {} {}", object.empty() ? "object with a" : object, cls));
}

// Replaces the value if the scene file gave one. Otherwise the setting is appended, provided that
// the component's class declares it.
void set(runtime::SceneData& scene, std::string_view object, std::string_view cls, std::string_view setting,
         engine::SettingInput value) {
    runtime::SceneComponent& component = componentOf(scene, object, cls);
    for (runtime::SceneSetting& s : component.settings)
        if (s.info->name == setting) {
            s.value = std::move(value);
            return;
        }
    const engine::SettingInfo* info = component.cls->findSetting(setting);
    if (!info) throw std::runtime_error(fmt::format("{} has no setting {}", cls, setting));
    component.settings.push_back({info, std::move(value)});
}

}  // namespace

void applyCaller(runtime::SceneData& scene, const runtime::LoadedCaller& caller) {
    const engine::SavedCaller& c = caller.caller;
    set(scene, "CallerName", "Text", "text", c.name);
    set(scene, "CallerNameSmall", "Text", "text", c.name);
    if (!c.message.empty()) set(scene, "MessageText", "Text", "text", c.message);
    if (!c.answer.empty()) set(scene, "AnswerText", "Text", "text", c.answer);
    if (caller.picture) set(scene, "CallerPicture", "Image", "picture", caller.picture);
    if (caller.voice) set(scene, "", "ShowMSG", "audioClip", caller.voice);
    if (caller.ringtone) set(scene, "Ringtone", "AudioSource", "clip", caller.ringtone);
}

void useCallers(runtime::Runtime& runtime, runtime::CallerFiles& store) {
    runtime.provide<engine::CallerStore>(store);
    // The hook keeps references to both arguments, so the store must live as long as the runtime
    // may load scenes.
    runtime.setSceneHook([&runtime, &store](std::string_view name, runtime::SceneData& scene) {
        if (name != kCallScene) return;
        const std::string id = store.chosen();
        if (id.empty()) return;
        try {
            // applyCaller can throw midway: with no Ringtone object, for example, the name has
            // already been set by then, but only in this copy.
            runtime::SceneData filled = scene;  // all of the caller or none of it
            applyCaller(filled, store.load(id));
            scene = std::move(filled);
        } catch (const std::exception& e) {
            runtime.log().warning(fmt::format("the chosen caller is not used: {}", e.what()));
        }
    });
}

}  // namespace fakecall
