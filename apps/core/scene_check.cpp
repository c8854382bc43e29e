/*
 * Reads the listed scene files through the same loader the runtime's scenes use, with assets that
 * decode pictures but only examine sounds. checkScenes() walks the list, collects warnings about
 * buttons that lead nowhere, and hands back the first scene with a note of whether it has sounds.
 * Other scenes are dropped as soon as they are checked, so a long list does not pile up in memory.
 */
#include "scene_check.h"

#include <fmt/format.h>

#include <set>

#include "checked_json/checked_json.h"

namespace fakecall {

namespace {

// A sound the check found readable: its name and length, no samples.
class CheckedClip final : public engine::AudioClip {
public:
    // The length comes from the sound's header, so a scene can be checked without decoding its
    // audio.
    CheckedClip(std::string name, double seconds) : name_(std::move(name)), seconds_(seconds) {}
    const std::string& name() const override { return name_; }
    double seconds() const override { return seconds_; }

private:
    std::string name_;
    double seconds_;
};

constexpr const char* kOpenScene = "OpenScene";  // the menu's operation that changes the scene by name

std::string sceneNames(const runtime::SceneList& list) {
    std::string names;
    for (const auto& [name, file] : list.all()) names += (names.empty() ? "" : ", ") + name;
    return names;
}

// A warning for each button that opens a scene the list does not have.
void addWarnings(const runtime::SceneData& scene, const std::filesystem::path& file, const runtime::SceneList& list,
                 std::vector<std::string>& warnings) {
    for (const runtime::SceneObjectData& object : scene.objects)
        for (const runtime::SceneComponent& component : object.components)
            for (const runtime::SceneSetting& setting : component.settings) {
                const auto* bindings = std::get_if<std::vector<runtime::SceneBinding>>(&setting.value);
                if (!bindings) continue;
                for (const runtime::SceneBinding& binding : *bindings) {
                    const auto* target = std::get_if<std::string>(&binding.argument);
                    // Only a text argument to that one operation can be judged here. Bindings
                    // without an operation, with another operation or with a listed target are
                    // passed over.
                    if (!binding.op || binding.op->name != kOpenScene || !target || list.find(*target)) continue;
                    warnings.push_back(fmt::format(
                        "{}: the button on {} opens the scene {}, which is not in the scene list (there are: {})",
                        file.string(), checked_json::quotedName(object.name), checked_json::quotedName(*target),
                        sceneNames(list)));
                }
            }
}

// Tells whether the checked scene can be used as it is: a clip in it would be a CheckedClip with
// nothing to play. Only the kind of the value is tested, not whether the pointer is set.
bool hasSounds(const runtime::SceneData& scene) {
    for (const runtime::SceneObjectData& object : scene.objects)
        for (const runtime::SceneComponent& component : object.components)
            for (const runtime::SceneSetting& setting : component.settings) {
                const auto* input = std::get_if<engine::SettingInput>(&setting.value);
                if (input && std::holds_alternative<std::shared_ptr<engine::AudioClip>>(*input)) return true;
            }
    return false;
}

}  // namespace

std::shared_ptr<engine::Texture> CheckedAssets::loadTexture(const std::filesystem::path& file) {
    // The app's own loader does the work, so a texture in the checked scene is a real one and can
    // be shown.
    return pictures_.loadTexture(file);
}

std::shared_ptr<engine::AudioClip> CheckedAssets::loadClip(const std::filesystem::path& file) {
    return std::make_shared<CheckedClip>(file.string(), checkHeader_(file));
}

CheckedScenes checkScenes(const runtime::SceneList& list, std::string_view firstScene,
                          const runtime::SceneContext& context, const std::function<bool()>& stopRequested,
                          ScenesChecked which) {
    CheckedScenes checked;
    // The first scene is recognised by its file, not its name, so it is still found when another
    // name for the same file comes earlier in the list.
    const auto first = list.find(firstScene);
    std::set<std::filesystem::path> seen;  // several names may list one file: it is read once
    for (const auto& [name, file] : list.all()) {
        if (!seen.insert(file).second) continue;
        // For FirstOnly the right side is true, so files other than the first are skipped; for
        // AllButFirst it is false, so the first is skipped and checked.first stays empty.
        if (which != ScenesChecked::All && (file == first) != (which == ScenesChecked::FirstOnly)) continue;
        // Asked after the two filters, so a file that is not going to be read does not prompt the
        // question.
        if (stopRequested && stopRequested()) throw CheckStopped();
        runtime::SceneData scene = runtime::loadSceneFile(file, context);
        addWarnings(scene, file, list, checked.warnings);
        if (file != first) continue;
        // Must come before the move on the next line, which empties the scene it looks through.
        checked.firstHasSounds = hasSounds(scene);
        checked.first = std::move(scene);
    }
    return checked;
}

}  // namespace fakecall
