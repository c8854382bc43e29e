// The scene list: names to files beside the list, and the messages for what it cannot say.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "runtime/scene_list.h"
#include "support/temp_dir.h"

namespace {

// Writes small scene lists into a temporary folder and checks what SceneList::load makes of them:
// names mapped to paths beside the list, or an exception with a message. errorOf writes the text
// as scenes.json, loads it and returns the message without the path in front. TearDown deletes the
// folder after each test.
class SceneListTest : public ::testing::Test {
protected:
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string errorOf(const std::string& json) {
        // The unnamed stream closes at the end of this statement, so the text is on disk before
        // load reads it.
        std::ofstream(dir / "scenes.json") << json;
        try {
            runtime::SceneList::load(dir / "scenes.json");
        } catch (const std::exception& e) {
            // Messages begin with the full path of the list, which depends on the temporary
            // folder; cutting it off lets the cases start at ":".
            return std::string(e.what()).substr((dir / "scenes.json").string().size());
        }
        return "no error";
    }
    const std::filesystem::path dir = testing_support::makeTempDir("fakecall-scene-list");
};

TEST_F(SceneListTest, NamesEachFileBesideTheList) {
    std::ofstream(dir / "menu.json") << "{}";
    std::ofstream(dir / "scenes.json") << R"({"Menu": "menu.json"})";
    const runtime::SceneList list = runtime::SceneList::load(dir / "scenes.json");
    EXPECT_EQ(list.find("Menu"), dir / "menu.json");
    EXPECT_FALSE(list.find("Call"));
}

TEST_F(SceneListTest, FaultsNameTheFileAndThePlace) {
    std::ofstream(dir / "menu.json") << "{}";
    std::string tooMany = "{";
    // Counting up to and including kMaxScenes gives one entry too many, 65 for a limit of 64. They
    // all name the existing menu.json, so the number is the only fault.
    for (std::size_t i = 0; i <= runtime::kMaxScenes; ++i)
        tooMany += (i ? ", \"S" : "\"S") + std::to_string(i) + "\": \"menu.json\"";
    tooMany += "}";
    for (const auto& [json, message] : {
             std::pair<std::string, std::string>{"{", ": not valid JSON: "},
             {R"({"Menu": 1e999})", ": not valid JSON: "},
             {"[]", R"(: /: expected { "Scene name": "file.json" })"},
             {R"({"Menu": 1})", ": /Menu: expected a file name"},
             {R"({"Menu": "menu.json", "Menu": "call.json"})", R"(: /: the key "Menu" is given twice)"},
             {tooMany, ": /: more than 64 scenes listed"},
             {"{\"" + std::string(101, 'n') + "\": \"menu.json\"}",
              ": /" + std::string(60, 'n') + "...: a scene name of 101 bytes is longer than the 100 allowed"},
             {R"({"A/B": "../x.json"})", R"(: /A~1B: no file "../x.json" beside the list)"},
         }) {
        const std::string got = errorOf(json);
        EXPECT_EQ(got.substr(0, message.size()), message) << json;
    }
    EXPECT_THROW(runtime::SceneList::load(dir), std::runtime_error) << "a folder is no list";
}

}  // namespace
