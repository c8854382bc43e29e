// Scene files: what they can say, and the messages for what they cannot.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "runtime/scene_file.h"
#include "support/test_runtime.h"

using testing_support::TestRuntime;

namespace {

// Checks how scene JSON becomes objects and components, and what is reported when it cannot.
// Holder offers one setting for each kind of value under test, and Other is a class that lacks
// them. The fixture registers both, then tests take one of two paths: errorOf only parses a text
// and returns the message, while addScene with loadScene builds the scene in a runtime, where
// faults are collected in rt.errors(). Generated texts cover great size and depth, and the last
// tests cover a refused load and asset paths.
class Holder : public engine::Component {
public:
    enum class Mode { Off, On };
    float number = 0;
    int count = 0;
    engine::Color tint;
    engine::Vec3 size;
    std::vector<engine::Color> palette;
    engine::ObjectRef target;
    engine::Ref<Holder> peer;
    Mode mode = Mode::Off;

    static void describe(engine::ClassBuilder<Holder>& c) {
        // These keys are the ones a scene may use under "settings"; one that is not listed is
        // refused as an unknown setting. The member's type decides how the JSON value is read, and
        // the choice names reappear in the message for a wrong mode ("off, on").
        c.setting("number", &Holder::number)
            .setting("count", &Holder::count)
            .setting("tint", &Holder::tint)
            .setting("size", &Holder::size)
            .setting("palette", &Holder::palette)
            .setting("target", &Holder::target)
            .setting("peer", &Holder::peer)
            .choice("mode", &Holder::mode, {{"off", Mode::Off}, {"on", Mode::On}});
        c.operation("go", &Holder::go);
    }
    // Does nothing when run; it gives button bindings an operation to name that takes no argument.
    void go() {}
};

// Lets a reference lead to an object that exists but has no Holder, which is a different fault
// from an unknown id.
class Other : public engine::Component {
public:
    static void describe(engine::ClassBuilder<Other>&) {}
};

class SceneFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        rt.classes().add<Holder>("Holder");
        rt.classes().add<Other>("Other");
    }
    // Parses without loading, so no scene is built. An accepted text gives "no error", which
    // matches none of the expected messages and so fails its case.
    std::string errorOf(const std::string& json) {
        try {
            runtime::parseScene(json, "scene.json", runtime::SceneContext{rt.classes(), rt.dir(), nullptr});
        } catch (const runtime::SceneError& e) {
            return e.what();
        }
        return "no error";
    }
    TestRuntime rt;
};

TEST_F(SceneFileTest, SettingsOfEveryKindReachTheComponent) {
    rt.addScene("S", R"({"objects": [
        {"name": "H", "position": [1, 2, 3], "components": [{"class": "Holder", "settings": {
            "number": 2.5, "count": 7, "tint": "#ff000080", "size": [1, 2, 3],
            "palette": [[0, 1, 0], [0, 0, 1, 0.5]], "target": "Q", "peer": "Q", "mode": "on"}}]},
        {"name": "Q", "id": "Q", "components": [{"class": "Holder"}]}]})");
    ASSERT_TRUE(rt->loadScene("S"));
    auto& h = rt.component<Holder>("H");
    EXPECT_EQ(h.number, 2.5f);
    EXPECT_EQ(h.count, 7);
    // The last pair of digits is alpha: hex 80 is 128, and 128 / 255 is about 0.502. The expected
    // value repeats that division so that the floats compare equal.
    EXPECT_EQ(h.tint, (engine::Color{1, 0, 0, 128 / 255.0f}));
    EXPECT_EQ(h.size, (engine::Vec3{1, 2, 3}));
    ASSERT_EQ(h.palette.size(), 2u);
    // A colour list may mix three and four numbers; this entry has four, the last being alpha.
    EXPECT_EQ(h.palette[1], (engine::Color{0, 0, 1, 0.5f}));
    // Addresses are compared to show that the handle leads to the very object in the scene. Q
    // stands after H in the file, so a reference may point forwards.
    EXPECT_EQ(&*h.target, &rt.object("Q"));
    // The same text "Q" gives the object for target but the Holder on that object for peer: the
    // setting's type decides.
    EXPECT_EQ(h.peer.get(), &rt.component<Holder>("Q"));
    EXPECT_EQ(h.mode, Holder::Mode::On);
    EXPECT_EQ(rt.object("H").localPosition(), (engine::Vec3{1, 2, 3}));
}

TEST_F(SceneFileTest, FaultsNameTheFileAndThePlace) {
    // Each pair is a text and the start of its message. Places are written as JSON Pointers, where
    // "~" becomes "~0" and "/" becomes "~1", so the key "a/b~" shows as "a~1b~0" in the path but
    // unchanged in the quoted name. A key of 100 bytes is cut to 60 followed by "...". A key given
    // twice is reported even beneath an unknown key, so that check comes first. The "\xff" case
    // uses an ordinary literal because a raw string would keep the backslash.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"({"objects": [)", "scene.json: not valid JSON: "},
        {R"({"objects": [{"name": "A", "position": [1e999, 0, 0]}]})", "scene.json: not valid JSON: "},
        {"{\"objects\": [{\"name\": \"\xff\"}]}", "scene.json: not valid JSON: "},
        {R"({"objects": {}})", "scene.json: /objects: expected a list of objects"},
        {R"({"objects": [{"name": "A", "a/b~": 1}]})", R"(scene.json: /objects/0/a~1b~0: unknown key "a/b~")"},
        {R"([])", "scene.json: /: a scene file holds one JSON object"},
        {R"({"objects": [{"name": "A", "colour": 1}]})", R"(scene.json: /objects/0/colour: unknown key "colour")"},
        {R"({"objects": [{"name": "A", "scale": [1, -20, 1]}]})",
         R"(scene.json: /objects/0/scale: the scale (1, -20) is outside -16 to 16)"},
        {R"({"objects": [{"name": "A", "components": [{"class": "RectTransform", "settings": {"size": [20000, 100, 0]}}]}]})",
         R"(scene.json: /objects/0/components/0/settings/size: the size (20000, 100) is outside -7680 to 7680 reference pixels)"},
        {R"({"objects": [], "objects": []})", R"(scene.json: /: the key "objects" is given twice)"},
        {R"({"objects": [{"name": "A"}, {"name": "B", "components": [{"class": "Holder", "settings": {"number": 1, "number": 2}}]}]})",
         R"(scene.json: /objects/1/components/0/settings: the key "number" is given twice)"},
        {R"({"objects": [{"name": "A", "a/b~": [[], {"x": 1, "x": 1}]}]})",
         R"(scene.json: /objects/0/a~1b~0/1: the key "x" is given twice)"},
        {R"({"objects": [{"name": "A", ")" + std::string(100, 'n') + R"(": 1}]})",
         R"(scene.json: /objects/0/)" + std::string(60, 'n') + R"(...: unknown key ")" + std::string(60, 'n') +
             R"(..." (100 bytes))"},
        {R"({"objects": [{"components": []}]})", R"(scene.json: /objects/0: missing "name")"},
        {R"({"objects": [{"name": "A", "components": [{"class": "Nope"}]}]})",
         R"(scene.json: /objects/0/components/0/class: unknown component class "Nope")"},
        {R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"class": "Holder", "settings": {"nmber": 1}}]}]}]})",
         R"(scene.json: /objects/0/children/0/components/0/settings/nmber: unknown setting "nmber" of class "Holder")"},
        {R"({"objects": [{"name": "A", "components": [{"class": "Holder", "settings": {"number": "2"}}]}]})",
         R"(scene.json: /objects/0/components/0/settings/number: expected a number)"},
        {R"({"objects": [{"name": "A", "components": [{"class": "Holder", "settings": {"number": 1e300}}]}]})",
         R"(scene.json: /objects/0/components/0/settings/number: number out of range)"},
        {R"({"objects": [{"name": "A", "components": [{"class": "Holder", "settings": {"count": 10000000000}}]}]})",
         R"(scene.json: /objects/0/components/0/settings/count: 10000000000 is outside -2147483648..2147483647)"},
        {R"({"objects": [{"name": "A", "components": [{"class": "Holder", "settings": {"count": 1.5}}]}]})",
         R"(scene.json: /objects/0/components/0/settings/count: expected a whole number)"},
        {R"({"objects": [{"name": "A", "components": [{"class": "Holder", "settings": {"mode": "half"}}]}]})",
         R"(scene.json: /objects/0/components/0/settings/mode: "half" is none of: off, on)"},
        {R"({"objects": [{"name": "A", "components": [{"class": "Holder", "settings": {"target": "B"}}]}]})",
         R"(scene.json: /objects/0/components/0/settings/target: no object with id "B")"},
        {R"({"objects": [{"name": "A", "components": [{"class": "Holder", "settings": {"peer": "B"}}]}, {"name": "B", "components": [{"class": "Other"}]}]})",
         R"(scene.json: /objects/0/components/0/settings/peer: object "B" has no component of the kind "peer" needs)"},
        {R"({"objects": [{"name": "A", "components": [{"class": "Holder", "settings": {"target": "B"}}]}, {"name": "B"}, {"name": "B"}]})",
         R"(scene.json: /objects/0/components/0/settings/target: more than one object has the id "B"; give them distinct "id"s)"},
        {R"({"objects": [{"name": "A", "components": [{"class": "Button", "onClick": [{"object": "A", "class": "Holder", "operation": "go"}]}]}]})",
         R"(scene.json: /objects/0/components/0/onClick/0/object: object "A" has no "Holder")"},
        {R"({"objects": [{"name": "A", "components": [{"class": "Holder", "onClick": []}]}]})",
         R"(scene.json: /objects/0/components/0/onClick: unknown key "onClick")"},
        {R"({"objects": [{"name": "A", "components": [{"class": "Button", "settings": {"onClick": []}}]}]})",
         R"(scene.json: /objects/0/components/0/settings/onClick: "onClick" goes beside "settings", not in it)"},
        {R"({"objects": [{"name": "A", "components": [{"class": "Holder"}, {"class": "Button", "onClick": [{"object": "A", "class": "Holder", "operation": "stop"}]}]}]})",
         R"(scene.json: /objects/0/components/1/onClick/0/operation: class "Holder" has no operation "stop")"},
        {R"({"objects": [{"name": "A", "components": [{"class": "Holder"}, {"class": "Button", "onClick": [{"object": "A", "class": "Holder", "operation": "go", "argument": 1}]}]}]})",
         R"(scene.json: /objects/0/components/1/onClick/0/argument: "go" takes none, not number)"},
        {R"({"objects": [{"name": "A", "components": [{"class": "Holder", "settings": {"tint": "red"}}]}]})",
         R"(scene.json: /objects/0/components/0/settings/tint: expected a colour as "#rrggbb" or "#rrggbbaa")"},
    };
    for (const auto& [json, message] : cases) {
        const std::string got = errorOf(json);
        // Only the start is compared, since the JSON cases expect further detail after "not valid
        // JSON: ".
        EXPECT_EQ(got.substr(0, message.size()), message) << json;
    }
}

// Scene files of generated shapes, each read and loaded in a child process so that a crash fails
// only its case: long chains of references object to object (read without a recursion per link,
// up to the size limit), a larger file, and objects nested deeper than the limit.
std::string chainOfLinks(int links, bool forwards, bool bindings) {
    std::string text = R"({"objects": [)";
    for (int i = 0; i < links; ++i) {
        // The links close into a ring, so each one has a target. With 25000 links, forwards sends
        // 24999 to 0 and backwards sends 0 to 24999; adding links before subtracting 1 keeps the
        // remainder from going negative.
        const std::string next = std::to_string(forwards ? (i + 1) % links : (i + links - 1) % links);
        // The object's number is its name and no "id" is given, so references find it by that
        // name.
        text += (i ? "," : "") + std::string(R"({"name": ")") + std::to_string(i) +
                R"(", "components": [{"class": "Holder")";
        // With bindings the link is a Button calling go on the next object's Holder; otherwise it
        // is the Holder's own peer setting. Either way each object carries a Holder for the link
        // that points to it.
        if (bindings)
            text += R"(}, {"class": "Button", "onClick": [{"object": ")" + next +
                    R"(", "class": "Holder", "operation": "go"}]}]})";
        else text += R"(, "settings": {"peer": ")" + next + R"("}}]})";
    }
    return text + "]}";
}

// Opens depth objects, each inside the "children" of the one before, then closes them all. The
// innermost has an empty list.
std::string nested(int depth) {
    std::string text = R"({"objects": [)";
    for (int i = 0; i < depth; ++i) text += R"({"name": "N", "children": [)";
    for (int i = 0; i < depth; ++i) text += "]}";
    return text + "]}";
}

TEST_F(SceneFileTest, GeneratedShapesLoadOrFailWithAMessage) {
    struct Case {
        const char* name;
        std::string text;
        const char* error;  // nullptr: it loads
    };
    // An object with a binding takes about 148 bytes, so 25000 of them make some 3.7 million
    // bytes, below the limit of 4194304, while 100000 go far past it. The nested text is only
    // about 1.45 million bytes, so its depth is what gets it refused and not its size.
    const Case cases[] = {
        {"references forwards", chainOfLinks(25000, true, false), nullptr},
        {"references backwards", chainOfLinks(25000, false, false), nullptr},
        {"button bindings forwards", chainOfLinks(25000, true, true), nullptr},
        {"100000 bindings", chainOfLinks(100000, true, true), "larger than the limit of 4194304 bytes"},
        {"objects nested 50000 deep", nested(50000), "objects nested deeper than 64 levels"},
    };
    for (const Case& c : cases) rt.addScene(c.name, c.text);  // the scene list is fixed at the first load
    for (const Case& c : cases) {
        // Returns one bool and makes no expectations of its own, because a child process can hand
        // back only its exit code.
        const auto loadsAsExpected = [&] {
            // Errors add up in rt. Where no child process is used, earlier cases have left theirs
            // behind, so the growth is checked and not the total.
            const std::size_t errorsBefore = rt.errors().size();
            const bool loaded = rt->loadScene(c.name);
            const std::vector<std::string> errors = rt.errors();
            // A load replaces the scene before it, so the count covers this case's objects alone.
            if (!c.error) return loaded && errors.size() == errorsBefore && rt.objectCount() == 25000u;
            return !loaded && errors.size() == errorsBefore + 1 && errors.back().find(c.error) != std::string::npos;
        };
#if GTEST_HAS_DEATH_TEST
        // In a child process, which a loader that recursed would crash at the end of its stack.
        EXPECT_EXIT(std::exit(loadsAsExpected() ? 0 : 1), ::testing::ExitedWithCode(0), "") << c.name;
#else
        EXPECT_TRUE(loadsAsExpected()) << c.name;  // no child processes (wasm under node): a crash fails the run
#endif
    }
}

TEST_F(SceneFileTest, RefusedFileLeavesTheCurrentSceneInPlace) {
    rt.addScene("Good", R"({"objects": [{"name": "Kept"}]})");
    rt.addScene("Bad", R"({"objects": [{"name": "New"}, {"name": "X", "components": [{"class": "Nope"}]}]})");
    ASSERT_TRUE(rt->loadScene("Good"));
    rt->scenes().load("Bad");
    // The load was only requested above; the file's fault comes to light in this step.
    rt->step();
    ASSERT_EQ(rt.errors().size(), 1u);
    EXPECT_NE(rt.errors()[0].find("unknown component class \"Nope\""), std::string::npos);
    EXPECT_TRUE(rt->objects().find("Kept"));
    // "New" is faultless and stands before the bad object, so its absence shows that nothing is
    // built from a file that is refused.
    EXPECT_FALSE(rt->objects().find("New"));
    EXPECT_EQ(rt->scenes().activeSceneName(), "Good");
}

TEST_F(SceneFileTest, AssetPathsStayInsideTheAssetsFolder) {
    // "a/../../b.wav" begins inside the folder but climbs out of it. "missing.wav" stays inside,
    // yet gives an empty result too because there is no such file.
    for (const char* path : {"/etc/passwd", "../secret.wav", "a/../../b.wav", "missing.wav"})
        EXPECT_FALSE(runtime::resolveAssetPath(rt.dir(), path)) << path;
}

}  // namespace
