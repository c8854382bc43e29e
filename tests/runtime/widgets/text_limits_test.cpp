// The Text widget's limits: a scene file with a longer text or a font size out of range is
// refused at the setting, so that drawing it never has to cope with one.
#include <gtest/gtest.h>

#include "runtime/scene_file.h"
#include "runtime/widgets/widgets.h"
#include "support/test_runtime.h"

namespace {

std::string textScene(const std::string& settings) {
    return R"({"objects": [{"name": "Label", "components": [{"class": "Text", "settings": {)" + settings + "}}]}]}";
}

std::string jsonText(const std::string& text) { return "\"" + text + "\""; }

TEST(TextLimits, OverTheLimitIsRefusedWithThePlace) {
    testing_support::TestRuntime rt;
    const std::string place = "scene.json: /objects/0/components/0/settings/";
    // 1000 characters of two bytes each: the limit counts characters.
    std::string longest;
    for (int i = 0; i < 1000; ++i) longest += "\xc3\xa9";
    struct Case {
        std::string settings;
        std::string error;  // empty: accepted
    };
    const std::vector<Case> cases = {
        {R"("text": )" + jsonText(longest), ""},
        {R"("text": )" + jsonText(longest + "x"),
         place + "text: a text of 1001 characters is longer than the 1000 a Text may show"},
        {R"("text": )" + jsonText(std::string(10'000'000, 'x')),
         place + "text: a text of 10000000 characters is longer than the 1000"},
        {R"("fontSize": 400)", ""},
        {R"("fontSize": 1)", ""},
        {R"("fontSize": 100000)", place + "fontSize: the font size 100000 is outside 1 to 400 reference pixels"},
        {R"("fontSize": 0)", place + "fontSize: the font size 0 is outside 1 to 400"},
        {R"("fontSize": -5)", place + "fontSize: the font size -5 is outside"},
    };
    for (const Case& c : cases) {
        std::string error;
        try {
            runtime::parseScene(textScene(c.settings), "scene.json",
                                runtime::SceneContext{rt.classes(), rt.dir(), nullptr});
        } catch (const runtime::SceneError& e) {
            error = e.what();
        }
        EXPECT_EQ(error.substr(0, c.error.size()), c.error) << c.settings.substr(0, 40);
        EXPECT_EQ(error.empty(), c.error.empty()) << error;
    }
}

}  // namespace
