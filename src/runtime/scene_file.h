// Scene files: JSON that lists objects (name, id, active flag, transform, children) and their
// components (class, settings, and bindings: a setting of the Bindings kind, such as a Button's
// "onClick", is written beside "settings"). A file is parsed and checked whole before anything is
// made from it, so a bad file leaves nothing behind.
//
//   { "objects": [ { "name": "Menu", "components": [
//       { "class": "Button", "onClick": [
//           { "object": "Menu", "class": "OpenScenes", "operation": "OpenScene", "argument": "Call" } ] } ],
//     "children": [ ... ] } ] }
//
// Settings refer to objects by id (the object's "id", else its name), to components by the id
// of the object that carries them, and to assets by a path under the assets folder. References
// may point anywhere in the file: every component's class is read before any setting, and ids
// are found through an index, so a long chain of references costs one lookup per link.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "checked_json/checked_json.h"
#include "platform/engine/class_info.h"
#include "runtime/assets.h"
#include "runtime/class_table.h"

namespace runtime {

// A refused scene file; what() names the file and the JSON pointer of the fault.
using SceneError = checked_json::FileError;

struct ObjectIndex {
    int index;
};  // a reference to the object made from objects[index]
struct ComponentOn {
    int objectIndex;
};  // the component of the setting's kind on that object

struct SceneBinding {
    int objectIndex;
    const engine::ClassInfo* cls;     // nullptr for setActive
    const engine::OperationInfo* op;  // nullptr for setActive
    engine::Value argument;
};

// A setting's value as read: direct, or naming objects by their index in the file.
using SceneValue = std::variant<engine::SettingInput, ObjectIndex, ComponentOn, std::vector<SceneBinding>>;

struct SceneSetting {
    const engine::SettingInfo* info;
    SceneValue value;
};

struct SceneComponent {
    const engine::ClassInfo* cls;
    std::vector<SceneSetting> settings;
};

struct SceneObjectData {
    std::string name;
    int parent = -1;  // index into objects, or -1 at the root
    bool active = true;
    engine::Vec3 position{};
    engine::Vec3 scale{1.0f, 1.0f, 1.0f};
    engine::Vec3 rotation{};
    std::vector<SceneComponent> components;
};

struct SceneData {
    std::vector<SceneObjectData> objects;  // parents before their children
};

struct SceneContext {
    const ClassTable& classes;
    std::filesystem::path assetsRoot;
    AssetLoader* assets = nullptr;  // nullptr: asset settings are refused
};

// The largest scene file read: 4 MiB, some 30,000 objects, loaded in a fraction of a second.
inline constexpr std::size_t kMaxSceneFileBytes = std::size_t{4} << 20;

// Parses text that came from the file called fileName (used in messages). Throws SceneError.
SceneData parseScene(std::string_view text, const std::string& fileName, const SceneContext& context);
SceneData loadSceneFile(const std::filesystem::path& file, const SceneContext& context);

}  // namespace runtime
