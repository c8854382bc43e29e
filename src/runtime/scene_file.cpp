/*
 * Turns scene JSON into a flat SceneData, with references checked and replaced by object indexes.
 * The parser first walks the object tree, giving each object an index and recording its id, and
 * sets the component lists aside. It then attaches a class to every component, and last reads
 * settings and bindings, which look up both ids and classes. The steps share the parser's members
 * and must run in that order. A fault at any point throws through the cursor where it was found,
 * so the caller gets a whole scene or none.
 */
#include "runtime/scene_file.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <unordered_map>

#include "checked_json/checked_json.h"

namespace runtime {
namespace {

using checked_json::Cursor;

// Serves one parse: the scene is moved out at the end, while the id index and pending lists stay
// filled. It keeps a reference to the context, and the SceneData it returns points at ClassInfo,
// SettingInfo and OperationInfo records, which must therefore outlive that result.
class Parser {
public:
    // Bounds the recursion of collectObject, so that a deeply nested file ends in an error and not
    // in an exhausted stack.
    static constexpr int kMaxDepth = 64;
    static constexpr float kMaxScale = 16.0f;  // of x and y: a picture's memory follows its drawn size

    explicit Parser(const SceneContext& context) : context_(context) {}

    SceneData parse(const Cursor& root) {
        if (!root.isObject()) root.fail("a scene file holds one JSON object");
        root.allowOnly({"objects"});
        const Cursor objects = root["objects"];
        if (!objects.isList()) objects.fail("expected a list of objects");
        // Roots get parent -1 and depth 0. This loop must finish before the passes below, because
        // an object's index and id are known only once it has been collected.
        for (std::size_t i = 0; i < objects.size(); ++i) collectObject(objects[i], -1, 0);
        // Two passes, so that a setting may refer to a component anywhere in the file.
        for (const Pending& p : pending_) readClasses(p);
        for (const Pending& p : pending_) readSettingsAndBindings(p);
        return std::move(scene_);
    }

private:
    // A component list waiting for the later passes. The object is kept by index because
    // scene_.objects still grows during collection, which would invalidate a pointer or reference.
    struct Pending {
        int index;
        Cursor components;
    };

    // Appends the object before descending into its children, which gives a depth-first order with
    // parents first. For A with child B, followed by root C, the indexes are A 0, B 1, C 2 and the
    // parents -1, 0, -1.
    void collectObject(const Cursor& j, int parent, int depth) {
        if (!j.isObject()) j.fail("expected an object");
        if (depth > kMaxDepth) j.fail("objects nested deeper than " + std::to_string(kMaxDepth) + " levels");
        j.allowOnly({"name", "id", "active", "position", "scale", "rotation", "components", "children"});
        SceneObjectData data;
        data.parent = parent;
        data.name = j["name"].text();
        const auto id = j.find("id");
        if (auto v = j.find("active")) data.active = v->flag();
        if (auto v = j.find("position")) data.position = vec3(*v);
        if (auto v = j.find("scale")) data.scale = scale(*v);
        if (auto v = j.find("rotation")) data.rotation = vec3(*v);
        const int index = static_cast<int>(scene_.objects.size());
        // An explicit id replaces the name as the key, so such an object can no longer be referred
        // to by its name. Duplicates are collected here without complaint and refused only when a
        // reference uses them. This line reads data.name, so it must come before the move below.
        ids_[id ? id->text() : data.name].push_back(index);
        scene_.objects.push_back(std::move(data));
        if (auto components = j.find("components")) {
            if (!components->isList()) components->fail("expected a list of components");
            pending_.push_back({index, *components});
        }
        if (auto children = j.find("children")) {
            if (!children->isList()) children->fail("expected a list of objects");
            for (std::size_t i = 0; i < children->size(); ++i) collectObject((*children)[i], index, depth + 1);
        }
    }

    // Adds one component for each entry of the list, in list order and with no settings yet.
    // readSettingsAndBindings relies on this to pair entry i of the JSON with component i of the
    // object.
    void readClasses(const Pending& p) {
        for (std::size_t i = 0; i < p.components.size(); ++i) {
            const Cursor j = p.components[i];
            if (!j.isObject()) j.fail("expected a component");
            const Cursor className = j["class"];
            const engine::ClassInfo* cls = context_.classes.find(className.text());
            if (!cls) className.fail("unknown component class " + checked_json::quotedName(className.text()));
            j.forEachMember([&](const std::string& key, const Cursor& value) {
                const engine::SettingInfo* bindings = cls->findSetting(key);
                // Besides "class" and "settings", a component may hold only keys that its class
                // declares as Bindings settings. An ordinary setting written at this level,
                // outside "settings", is refused as unknown.
                if (key != "class" && key != "settings" &&
                    !(bindings && bindings->kind == engine::SettingKind::Bindings))
                    value.fail("unknown key " + checked_json::quotedName(key));
            });
            scene_.objects[static_cast<std::size_t>(p.index)].components.push_back({cls, {}});
        }
    }

    void readSettingsAndBindings(const Pending& p) {
        // The reference stays valid throughout, since this pass adds settings but no objects or
        // components.
        auto& components = scene_.objects[static_cast<std::size_t>(p.index)].components;
        for (std::size_t i = 0; i < p.components.size(); ++i) {
            const Cursor j = p.components[i];
            SceneComponent& component = components[i];
            if (auto settings = j.find("settings")) readSettings(*settings, component);
            // Goes through the settings the class declares, not the keys of the file, so bindings
            // follow the ordinary settings in the order of the class. Those the file leaves out
            // add no entry.
            for (const engine::SettingInfo& info : component.cls->settings)
                if (info.kind == engine::SettingKind::Bindings)
                    if (auto authored = j.find(info.name)) component.settings.push_back({&info, bindings(*authored)});
        }
    }

    void readSettings(const Cursor& j, SceneComponent& out) {
        if (!j.isObject()) j.fail("expected an object of settings");
        const engine::ClassInfo& cls = *out.cls;
        j.forEachMember([&](const std::string& key, const Cursor& value) {
            const engine::SettingInfo* info = cls.findSetting(key);
            if (!info)
                value.fail("unknown setting " + checked_json::quotedName(key) + " of class " +
                           checked_json::quotedName(cls.name));
            SceneValue read = settingValue(*info, value);
            // The class's own check sees direct values only, and an object or component reference
            // skips it. A null reference counts as direct, because settingValue returns it as an
            // empty SettingInput. An empty string from refuse means the value is accepted.
            if (const auto* direct = std::get_if<engine::SettingInput>(&read); direct && info->refuse)
                if (const std::string why = info->refuse(*direct); !why.empty()) value.fail(why);
            out.settings.push_back({info, std::move(read)});
        });
    }

    // Picks the reader by the kind the class declares, not by the JSON type found, so a mismatch
    // fails at the value itself. References become indexes here, and the remaining kinds become a
    // SettingInput.
    SceneValue settingValue(const engine::SettingInfo& info, const Cursor& v) {
        using K = engine::SettingKind;
        switch (info.kind) {
            case K::Flag: return engine::SettingInput(v.flag());
            case K::Int:
                // The bounds passed to whole() are those of int, so the cast cannot change the
                // value.
                return engine::SettingInput(
                    static_cast<int>(v.whole(std::numeric_limits<int>::min(), std::numeric_limits<int>::max())));
            case K::Number: return engine::SettingInput(v.singleNumber());
            case K::Text: return engine::SettingInput(v.text());
            case K::Color: return engine::SettingInput(color(v));
            case K::Vec3: return engine::SettingInput(vec3(v));
            case K::ColorList: return engine::SettingInput(list<engine::Color>(v, &Parser::color));
            case K::Vec3List: return engine::SettingInput(list<engine::Vec3>(v, &Parser::vec3));
            case K::NumberList:
                return engine::SettingInput(list<float>(v, [](const Cursor& c) { return c.singleNumber(); }));
            case K::TextList:
                return engine::SettingInput(list<std::string>(v, [](const Cursor& c) { return c.text(); }));
            case K::Object:
                if (v.isNull()) return engine::SettingInput();
                return ObjectIndex{objectId(v)};
            case K::Component: {
                if (v.isNull()) return engine::SettingInput();
                const int target = objectId(v);
                // Needs the components of every object to be in place, since the target may come
                // later in the file than this setting. The result keeps only the object's index,
                // not which of its components was accepted.
                if (!hasAcceptedComponent(info, target))
                    v.fail("object " + checked_json::quotedName(object(target).name) +
                           " has no component of the kind \"" + info.name + "\" needs");
                return ComponentOn{target};
            }
            case K::Texture:
            case K::AudioClip: return engine::SettingInput(asset(info.kind, v));
            // findSetting also finds Bindings settings, so one placed inside "settings" gets this
            // far and is refused with a hint at its proper place.
            case K::Bindings: v.fail(checked_json::quotedName(info.name) + " goes beside \"settings\", not in it");
            // The name must match exactly and is stored as its position: with choices "Left",
            // "Center", "Right", the text "Center" gives 1. Reordering a class's choices therefore
            // changes the numbers its setting receives.
            case K::Choice: {
                const std::string name = v.text();
                for (std::size_t i = 0; i < info.choices.size(); ++i)
                    if (info.choices[i] == name) return engine::SettingInput(static_cast<int>(i));
                std::string known;
                for (const auto& c : info.choices) known += (known.empty() ? "" : ", ") + c;
                v.fail(checked_json::quotedName(name) + " is none of: " + known);
            }
        }
        // Reached only by a kind with no case above, as the cases either return or fail.
        v.fail("unsupported setting");
    }

    const SceneObjectData& object(int index) const { return scene_.objects[static_cast<std::size_t>(index)]; }

    // Asks the setting whether it accepts a component of each class on the object, using a sample
    // instance because accepts() takes a component and none of the scene's own exist yet. One
    // sample per class is made on first need and kept for later checks.
    bool hasAcceptedComponent(const engine::SettingInfo& info, int target) {
        for (const SceneComponent& c : object(target).components) {
            auto& prototype = prototypes_[c.cls];
            if (!prototype) prototype = c.cls->make();
            if (info.accepts(*prototype)) return true;
        }
        return false;
    }

    std::vector<SceneBinding> bindings(const Cursor& j) {
        if (!j.isList()) j.fail("expected a list of bindings");
        std::vector<SceneBinding> out;
        for (std::size_t i = 0; i < j.size(); ++i) {
            const Cursor b = j[i];
            if (!b.isObject()) b.fail("expected a binding");
            b.allowOnly({"object", "class", "operation", "argument"});
            const Cursor objectField = b["object"];
            const int target = objectId(objectField);
            const std::string op = b["operation"].text();
            const auto argumentField = b.find("argument");
            // A missing argument becomes a default Value, whose kind is compared like any other.
            // An operation that needs a text, for instance, is refused when the argument is left
            // out.
            const engine::Value argument = argumentField ? argumentValue(*argumentField) : engine::Value{};
            // Handled before "class" is read, since this operation acts on the object itself and
            // needs no component. The two null pointers in the binding mark it.
            if (op == "setActive") {
                if (auto cls = b.find("class")) cls->fail("setActive belongs to the object, not to a class");
                if (engine::kindOf(argument) != engine::ArgKind::Flag)
                    (argumentField ? *argumentField : b).fail("setActive takes a flag");
                out.push_back({target, nullptr, nullptr, argument});
                continue;
            }
            const Cursor classField = b["class"];
            const std::string className = classField.text();
            const engine::ClassInfo* cls = context_.classes.find(className);
            if (!cls) classField.fail("unknown component class " + checked_json::quotedName(className));
            const engine::OperationInfo* info = cls->findOperation(op);
            if (!info)
                b["operation"].fail("class " + checked_json::quotedName(className) + " has no operation " +
                                    checked_json::quotedName(op));
            // Kinds must be equal, with no conversion: a number is not taken where a text is
            // expected. The error points at the argument if there is one, else at the whole
            // binding.
            if (info->arg != engine::kindOf(argument))
                (argumentField ? *argumentField : b)
                    .fail(checked_json::quotedName(op) + " takes " + engine::argKindName(info->arg) + ", not " +
                          engine::argKindName(engine::kindOf(argument)));
            bool found = false;
            // Compares for the very same class, unlike hasAcceptedComponent, which leaves the
            // decision to the setting.
            for (const SceneComponent& c : object(target).components) found = found || c.cls == cls;
            if (!found)
                objectField.fail("object " + checked_json::quotedName(object(target).name) + " has no " +
                                 checked_json::quotedName(className));
            out.push_back({target, cls, info, argument});
        }
        return out;
    }

    static engine::Value argumentValue(const Cursor& v) {
        if (v.isFlag()) return v.flag();
        if (v.isNumber()) return v.singleNumber();
        if (v.isText()) return v.text();
        v.fail("an argument is a flag, a number or a text");
    }

    // Usable only after all objects are collected. An id shared by several objects is refused, not
    // resolved to the first, so a reference has one possible target.
    int objectId(const Cursor& v) const {
        const std::string id = v.text();
        auto it = ids_.find(id);
        if (it == ids_.end()) v.fail("no object with id " + checked_json::quotedName(id));
        if (it->second.size() > 1)
            v.fail("more than one object has the id " + checked_json::quotedName(id) + "; give them distinct \"id\"s");
        return it->second.front();
    }

    // Null means no asset and returns before the path or the loader is looked at, so it works even
    // where the program loads no assets. Otherwise the asset is loaded during parsing.
    engine::SettingInput asset(engine::SettingKind kind, const Cursor& v) const {
        if (v.isNull()) return {};
        const std::string relative = v.text();
        auto file = resolveAssetPath(context_.assetsRoot, relative);
        if (!file) v.fail("no asset " + checked_json::quotedName(relative) + " under the assets folder");
        if (!context_.assets) v.fail("this program loads no assets");
        // A loader's exception knows nothing of the scene file, so its message is raised again at
        // the setting that named the asset.
        try {
            if (kind == engine::SettingKind::Texture) return context_.assets->loadTexture(*file);
            return context_.assets->loadClip(*file);
        } catch (const std::exception& e) {
            v.fail(e.what());
        }
    }

    static engine::Vec3 vec3(const Cursor& v) {
        if (!v.isList() || v.size() != 3) v.fail("expected [x, y, z]");
        return {v[0].singleNumber(), v[1].singleNumber(), v[2].singleNumber()};
    }
    static engine::Vec3 scale(const Cursor& v) {
        const engine::Vec3 s = vec3(v);
        // Both signs are allowed, so a picture may be mirrored, and z is not limited. The test is
        // a negated "within range" because comparisons with NaN are false: NaN fails here, but
        // would slip through a plain "greater than" test.
        if (!(std::fabs(s.x) <= kMaxScale && std::fabs(s.y) <= kMaxScale))
            v.fail(fmt::format("the scale ({}, {}) is outside -{} to {}", s.x, s.y, kMaxScale, kMaxScale));
        return s;
    }
    static engine::Color color(const Cursor& v) {
        if (v.isText()) return hexColor(v);
        if (!v.isList() || (v.size() != 3 && v.size() != 4)) v.fail("expected [r, g, b, a], [r, g, b] or \"#rrggbb\"");
        // Alpha defaults to opaque. List channels are taken as written, on the scale where 1
        // equals ff in the hex form.
        const float a = v.size() == 4 ? v[3].singleNumber() : 1.0f;
        return {v[0].singleNumber(), v[1].singleNumber(), v[2].singleNumber(), a};
    }
    static engine::Color hexColor(const Cursor& v) {
        const std::string s = v.text();
        // The length is tested first, so s[0] exists. The digit search starts at 1, past the '#',
        // and guarantees that stoi below gets two hex digits and cannot throw.
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#' ||
            s.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos)
            v.fail("expected a colour as \"#rrggbb\" or \"#rrggbbaa\"");
        auto channel = [&](std::size_t at) {
            return static_cast<float>(std::stoi(s.substr(at, 2), nullptr, 16)) / 255.0f;
        };
        // "#ff8000" has 7 characters, so the pairs at 1, 3 and 5 give 255, 128 and 0, or 1.0,
        // about 0.502 and 0.0, with alpha 1.0. Only the form of 9 characters has a pair at 7.
        return {channel(1), channel(3), channel(5), s.size() == 9 ? channel(7) : 1.0f};
    }
    template <class T, class Item>
    static std::vector<T> list(const Cursor& v, Item item) {
        if (!v.isList()) v.fail("expected a list");
        std::vector<T> out;
        out.reserve(v.size());
        for (std::size_t i = 0; i < v.size(); ++i) out.push_back(item(v[i]));
        return out;
    }

    const SceneContext& context_;
    SceneData scene_;
    std::unordered_map<std::string, std::vector<int>> ids_;
    std::vector<Pending> pending_;
    std::map<const engine::ClassInfo*, std::unique_ptr<engine::Component>> prototypes_;
};

}  // namespace

SceneData parseScene(std::string_view text, const std::string& fileName, const SceneContext& context) {
    // The pending lists hold cursors from this document, so it must stay alive until parse
    // returns.
    const checked_json::Document document(text, fileName);
    return Parser(context).parse(document.root());
}

SceneData loadSceneFile(const std::filesystem::path& file, const SceneContext& context) {
    return parseScene(checked_json::readFile(file, kMaxSceneFileBytes), file.string(), context);
}

}  // namespace runtime
