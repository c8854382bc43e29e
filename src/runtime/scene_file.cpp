#include "runtime/scene_file.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

namespace runtime {
namespace {

using Json = nlohmann::json;

class Parser {
public:
    static constexpr int kMaxDepth = 64;

    Parser(const std::string& file, const SceneContext& context) : file_(file), context_(context) {}

    SceneData parse(const Json& root) {
        if (!root.is_object()) fail("", "a scene file holds one JSON object");
        allowKeys(root, "", {"objects"});
        const Json& objects = member(root, "", "objects");
        if (!objects.is_array()) fail("/objects", "expected a list of objects");
        for (std::size_t i = 0; i < objects.size(); ++i) collectObject(objects[i], "/objects/" + std::to_string(i), -1);
        for (const Pending& p : pending_) readComponents(p);
        return std::move(scene_);
    }

    [[noreturn]] void fail(const std::string& path, const std::string& message) const {
        throw SceneError(file_ + ": " + (path.empty() ? "/" : path) + ": " + message);
    }

private:
    struct Pending {
        int index;
        const Json* components;
        std::string path;
    };

    const Json& member(const Json& j, const std::string& path, const char* key) const {
        auto it = j.find(key);
        if (it == j.end()) fail(path, std::string("missing \"") + key + "\"");
        return *it;
    }

    void allowKeys(const Json& j, const std::string& path, std::initializer_list<const char*> keys) const {
        for (auto it = j.begin(); it != j.end(); ++it) {
            bool known = false;
            for (const char* k : keys) known = known || it.key() == k;
            if (!known) fail(path + "/" + it.key(), "unknown key \"" + it.key() + "\"");
        }
    }

    void collectObject(const Json& j, const std::string& path, int parent, int depth = 0) {
        if (!j.is_object()) fail(path, "expected an object");
        if (depth > kMaxDepth) fail(path, "objects nested deeper than " + std::to_string(kMaxDepth) + " levels");
        allowKeys(j, path, {"name", "id", "active", "position", "scale", "rotation", "components", "children"});
        SceneObjectData data;
        data.parent = parent;
        data.name = text(member(j, path, "name"), path + "/name");
        std::string id = j.contains("id") ? text(j["id"], path + "/id") : data.name;
        if (j.contains("active")) data.active = flag(j["active"], path + "/active");
        if (j.contains("position")) data.position = vec3(j["position"], path + "/position");
        if (j.contains("scale")) data.scale = vec3(j["scale"], path + "/scale");
        if (j.contains("rotation")) data.rotation = vec3(j["rotation"], path + "/rotation");
        const int index = static_cast<int>(scene_.objects.size());
        ids_[id].push_back(index);
        scene_.objects.push_back(std::move(data));
        if (j.contains("components")) {
            if (!j["components"].is_array()) fail(path + "/components", "expected a list of components");
            pending_.push_back({index, &j["components"], path + "/components"});
        }
        if (j.contains("children")) {
            const Json& children = j["children"];
            if (!children.is_array()) fail(path + "/children", "expected a list of objects");
            for (std::size_t i = 0; i < children.size(); ++i)
                collectObject(children[i], path + "/children/" + std::to_string(i), index, depth + 1);
        }
    }

    void readComponents(const Pending& p) {
        if (!read_.insert(p.index).second) return;  // already read, or being read (a self-reference)
        for (std::size_t i = 0; i < p.components->size(); ++i) {
            const Json& j = (*p.components)[i];
            const std::string path = p.path + "/" + std::to_string(i);
            if (!j.is_object()) fail(path, "expected a component");
            const std::string className = text(member(j, path, "class"), path + "/class");
            const engine::ClassInfo* cls = context_.classes.find(className);
            if (!cls) fail(path + "/class", "unknown component class \"" + className + "\"");
            const bool button = className == "Button";
            if (button) allowKeys(j, path, {"class", "settings", "onClick"});
            else allowKeys(j, path, {"class", "settings"});
            SceneComponent component{cls, {}, {}};
            if (j.contains("settings")) readSettings(j["settings"], path + "/settings", *cls, component);
            if (button && j.contains("onClick")) readBindings(j["onClick"], path + "/onClick", component);
            scene_.objects[p.index].components.push_back(std::move(component));
        }
    }

    void readSettings(const Json& j, const std::string& path, const engine::ClassInfo& cls, SceneComponent& out) {
        if (!j.is_object()) fail(path, "expected an object of settings");
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string where = path + "/" + it.key();
            const engine::SettingInfo* info = cls.findSetting(it.key());
            if (!info) fail(where, "unknown setting \"" + it.key() + "\" of class \"" + cls.name + "\"");
            auto value = settingValue(*info, it.value(), where);
            if (const auto* direct = std::get_if<engine::SettingInput>(&value); direct && info->refuse)
                if (const std::string why = info->refuse(*direct); !why.empty()) fail(where, why);
            out.settings.push_back({info, std::move(value)});
        }
    }

    std::variant<engine::SettingInput, ObjectIndex, ComponentOn> settingValue(const engine::SettingInfo& info,
                                                                              const Json& v, const std::string& where) {
        using K = engine::SettingKind;
        switch (info.kind) {
            case K::Flag: return engine::SettingInput(flag(v, where));
            case K::Int:
                if (!v.is_number_integer() || v.get<std::int64_t>() < std::numeric_limits<int>::min() ||
                    v.get<std::int64_t>() > std::numeric_limits<int>::max())
                    fail(where, "expected a whole number");
                return engine::SettingInput(v.get<int>());
            case K::Number: return engine::SettingInput(number(v, where));
            case K::Text: return engine::SettingInput(text(v, where));
            case K::Color: return engine::SettingInput(color(v, where));
            case K::Vec3: return engine::SettingInput(vec3(v, where));
            case K::ColorList: return engine::SettingInput(list<engine::Color>(v, where, &Parser::color));
            case K::Vec3List: return engine::SettingInput(list<engine::Vec3>(v, where, &Parser::vec3));
            case K::NumberList: return engine::SettingInput(list<float>(v, where, &Parser::number));
            case K::TextList: return engine::SettingInput(list<std::string>(v, where, &Parser::text));
            case K::Object:
                if (v.is_null()) return engine::SettingInput();
                return ObjectIndex{objectId(v, where)};
            case K::Component: {
                if (v.is_null()) return engine::SettingInput();
                const int target = objectId(v, where);
                if (!hasAcceptedComponent(info, target))
                    fail(where, "object \"" + scene_.objects[target].name + "\" has no component of the kind \"" +
                                    info.name + "\" needs");
                return ComponentOn{target};
            }
            case K::Texture:
            case K::AudioClip: return engine::SettingInput(asset(info.kind, v, where));
            case K::Choice: {
                const std::string name = text(v, where);
                for (std::size_t i = 0; i < info.choices.size(); ++i)
                    if (info.choices[i] == name) return engine::SettingInput(static_cast<int>(i));
                std::string known;
                for (const auto& c : info.choices) known += (known.empty() ? "" : ", ") + c;
                fail(where, "\"" + name + "\" is none of: " + known);
            }
        }
        fail(where, "unsupported setting");
    }

    bool hasAcceptedComponent(const engine::SettingInfo& info, int target) {
        for (const SceneComponent& c : componentsOf(target)) {
            auto& prototype = prototypes_[c.cls];
            if (!prototype) prototype = c.cls->make();
            if (info.accepts(*prototype)) return true;
        }
        return false;
    }

    // Components of an object, read on demand so references may point forwards in the file.
    const std::vector<SceneComponent>& componentsOf(int target) {
        for (const Pending& p : pending_)
            if (p.index == target) readComponents(p);
        return scene_.objects[target].components;
    }

    void readBindings(const Json& j, const std::string& path, SceneComponent& out) {
        if (!j.is_array()) fail(path, "expected a list of bindings");
        for (std::size_t i = 0; i < j.size(); ++i) {
            const Json& b = j[i];
            const std::string where = path + "/" + std::to_string(i);
            if (!b.is_object()) fail(where, "expected a binding");
            allowKeys(b, where, {"object", "class", "operation", "argument"});
            const int target = objectId(member(b, where, "object"), where + "/object");
            const std::string op = text(member(b, where, "operation"), where + "/operation");
            engine::Value argument =
                b.contains("argument") ? argumentValue(b["argument"], where + "/argument") : engine::Value{};
            if (op == "setActive") {
                if (b.contains("class")) fail(where + "/class", "setActive belongs to the object, not to a class");
                if (engine::kindOf(argument) != engine::ArgKind::Flag)
                    fail(where + "/argument", "setActive takes a flag");
                out.onClick.push_back({target, nullptr, nullptr, argument});
                continue;
            }
            const std::string className = text(member(b, where, "class"), where + "/class");
            const engine::ClassInfo* cls = context_.classes.find(className);
            if (!cls) fail(where + "/class", "unknown component class \"" + className + "\"");
            const engine::OperationInfo* info = cls->findOperation(op);
            if (!info) fail(where + "/operation", "class \"" + className + "\" has no operation \"" + op + "\"");
            if (info->arg != engine::kindOf(argument))
                fail(where + "/argument", "\"" + op + "\" takes " + engine::argKindName(info->arg) + ", not " +
                                              engine::argKindName(engine::kindOf(argument)));
            bool found = false;
            for (const SceneComponent& c : componentsOf(target)) found = found || c.cls == cls;
            if (!found)
                fail(where + "/object", "object \"" + scene_.objects[target].name + "\" has no \"" + className + "\"");
            out.onClick.push_back({target, cls, info, argument});
        }
    }

    engine::Value argumentValue(const Json& v, const std::string& where) const {
        if (v.is_boolean()) return v.get<bool>();
        if (v.is_number()) return number(v, where);
        if (v.is_string()) return v.get<std::string>();
        fail(where, "an argument is a flag, a number or a text");
    }

    int objectId(const Json& v, const std::string& where) const {
        const std::string id = text(v, where);
        auto it = ids_.find(id);
        if (it == ids_.end()) fail(where, "no object with id \"" + id + "\"");
        if (it->second.size() > 1)
            fail(where, "more than one object has the id \"" + id + "\"; give them distinct \"id\"s");
        return it->second.front();
    }

    engine::SettingInput asset(engine::SettingKind kind, const Json& v, const std::string& where) const {
        if (v.is_null()) return {};
        const std::string relative = text(v, where);
        auto file = resolveAssetPath(context_.assetsRoot, relative);
        if (!file) fail(where, "no asset \"" + relative + "\" under the assets folder");
        if (!context_.assets) fail(where, "this program loads no assets");
        try {
            if (kind == engine::SettingKind::Texture) return context_.assets->loadTexture(*file);
            return context_.assets->loadClip(*file);
        } catch (const std::exception& e) {
            fail(where, e.what());
        }
    }

    std::string text(const Json& v, const std::string& where) const {
        if (!v.is_string()) fail(where, "expected a text");
        return v.get<std::string>();
    }
    bool flag(const Json& v, const std::string& where) const {
        if (!v.is_boolean()) fail(where, "expected true or false");
        return v.get<bool>();
    }
    float number(const Json& v, const std::string& where) const {
        if (!v.is_number()) fail(where, "expected a number");
        const double d = v.get<double>();
        if (!(std::fabs(d) <= std::numeric_limits<float>::max())) fail(where, "number out of range");
        return static_cast<float>(d);
    }
    engine::Vec3 vec3(const Json& v, const std::string& where) const {
        if (!v.is_array() || v.size() != 3) fail(where, "expected [x, y, z]");
        return {number(v[0], where + "/0"), number(v[1], where + "/1"), number(v[2], where + "/2")};
    }
    engine::Color color(const Json& v, const std::string& where) const {
        if (v.is_string()) return hexColor(v.get<std::string>(), where);
        if (!v.is_array() || (v.size() != 3 && v.size() != 4))
            fail(where, "expected [r, g, b, a], [r, g, b] or \"#rrggbb\"");
        const float a = v.size() == 4 ? number(v[3], where + "/3") : 1.0f;
        return {number(v[0], where + "/0"), number(v[1], where + "/1"), number(v[2], where + "/2"), a};
    }
    engine::Color hexColor(const std::string& s, const std::string& where) const {
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#' ||
            s.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos)
            fail(where, "expected a colour as \"#rrggbb\" or \"#rrggbbaa\"");
        auto channel = [&](std::size_t at) {
            return static_cast<float>(std::stoi(s.substr(at, 2), nullptr, 16)) / 255.0f;
        };
        return {channel(1), channel(3), channel(5), s.size() == 9 ? channel(7) : 1.0f};
    }
    template <class T>
    std::vector<T> list(const Json& v, const std::string& where,
                        T (Parser::*item)(const Json&, const std::string&) const) const {
        if (!v.is_array()) fail(where, "expected a list");
        std::vector<T> out;
        out.reserve(v.size());
        for (std::size_t i = 0; i < v.size(); ++i) out.push_back((this->*item)(v[i], where + "/" + std::to_string(i)));
        return out;
    }

    const std::string& file_;
    const SceneContext& context_;
    SceneData scene_;
    std::map<std::string, std::vector<int>> ids_;
    std::vector<Pending> pending_;
    std::set<int> read_;
    std::map<const engine::ClassInfo*, std::unique_ptr<engine::Component>> prototypes_;
};

}  // namespace

SceneData parseScene(std::string_view text, const std::string& fileName, const SceneContext& context) {
    Json root;
    try {
        root = Json::parse(text);
    } catch (const Json::exception& e) {  // parse_error, and out_of_range for a number past a double
        throw SceneError(fileName + ": not valid JSON: " + e.what());
    }
    return Parser(fileName, context).parse(root);
}

SceneData loadSceneFile(const std::filesystem::path& file, const SceneContext& context) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw SceneError(file.string() + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    return parseScene(text.str(), file.string(), context);
}

}  // namespace runtime
