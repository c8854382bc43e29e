// Text fields: what typing, the editing keys and the focus do to the text, the caret and what the
// label shows; the length limit in characters; bytes that are no text left out.
#include <gtest/gtest.h>

#include "runtime/widgets/text_field.h"
#include "support/test_runtime.h"

namespace {

using runtime::EditKey;
using runtime::RuntimeTextField;

std::string field(const std::string& name, const std::string& settings) {
    return R"({"name": ")" + name +
           R"(", "components": [{"class": "Text"}, {"class": "TextField", "settings": {"label": ")" + name + R"(", )" +
           settings + R"(}}, {"class": "Button", "onClick": [{"object": ")" + name +
           R"(", "class": "TextField", "operation": "focus"}]}]})";
}

struct Fields {
    Fields() {
        rt.addScene("S", R"({"objects": [)" + field("Name", R"("placeholder": "Name", "maxCharacters": 5)") + ", " +
                             field("Note", R"("text": "hi")") + "]}");
        rt.addScene("Empty", R"({"objects": []})");
        EXPECT_TRUE(rt->loadScene("S"));
    }
    RuntimeTextField& get(const std::string& name) { return rt.component<RuntimeTextField>(name); }
    std::string shown(const std::string& name) { return rt.component<runtime::RuntimeText>(name).text(); }

    testing_support::TestRuntime rt;
};

TEST(TextField, TypingAndEditingKeysChangeTheTextAtTheCaret) {
    Fields f;
    EXPECT_EQ(f.shown("Name"), "Name") << "the placeholder while empty and unfocused";
    EXPECT_EQ(f.shown("Note"), "hi");
    EXPECT_FALSE(f.rt->textInput().type("x")) << "nothing is focused yet";

    ASSERT_TRUE(f.rt->press("Name"));
    EXPECT_EQ(f.shown("Name"), "|");
    struct Step {
        const char* typed;  // or nullptr for the key
        EditKey key;
        const char* shown;
    };
    const std::vector<Step> steps = {
        {"S\xc3\xa9", EditKey::Backspace, "S\xc3\xa9|"},  // two characters, one of two bytes
        {nullptr, EditKey::Left, "S|\xc3\xa9"},          {"am", EditKey::Backspace, "Sam|\xc3\xa9"},
        {"12345", EditKey::Backspace, "Sam1|\xc3\xa9"},  // the limit of 5 characters: one more fits
        {nullptr, EditKey::Backspace, "Sam|\xc3\xa9"},   {nullptr, EditKey::Right, "Sam\xc3\xa9|"},
        {nullptr, EditKey::Right, "Sam\xc3\xa9|"},  // at the end already
        {nullptr, EditKey::Backspace, "Sam|"},      // the whole two-byte character goes
    };
    for (const Step& s : steps) {
        if (s.typed) EXPECT_TRUE(f.rt->textInput().type(s.typed));
        else EXPECT_TRUE(f.rt->textInput().edit(s.key));
        EXPECT_EQ(f.shown("Name"), s.shown) << (s.typed ? s.typed : "a key");
    }

    ASSERT_TRUE(f.rt->press("Note"));
    EXPECT_EQ(f.shown("Name"), "Sam") << "without the keys, no caret";
    EXPECT_EQ(f.shown("Note"), "hi|") << "a tap puts the caret at the end";
    f.rt->textInput().type("!");
    EXPECT_EQ(f.get("Name").text(), "Sam");
    EXPECT_EQ(f.get("Note").text(), "hi!");
}

TEST(TextField, LeavesOutWhatIsNoTextAndCutsAtTheLimit) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"a\nb\tc\x7f", "abc"},          // control characters
        {"a\xff\xc3z\xe2\x82", "az"},    // stray and cut-short sequences
        {"\xc0\xaf\xed\xa0\x80q", "q"},  // overlong and surrogate encodings
        {"\xe4\xbd\xa0\xe5\xa5\xbd\xf0\x9f\x98\x80", "\xe4\xbd\xa0\xe5\xa5\xbd\xf0\x9f\x98\x80"},  // other scripts kept
        {"abcdefgh", "abcde"},                                                                     // the limit
    };
    for (const auto& [typed, kept] : cases) {
        Fields f;
        f.get("Name").setText(typed);
        EXPECT_EQ(f.get("Name").text(), kept) << typed;
    }
}

TEST(TextField, AFieldGoneWithItsSceneTakesNothing) {
    Fields f;
    ASSERT_TRUE(f.rt->press("Name"));
    f.rt->scenes().load("Empty");
    f.rt->step();
    EXPECT_EQ(f.rt->textInput().focused(), nullptr);
    EXPECT_FALSE(f.rt->textInput().type("x"));
}

TEST(TextField, ALimitOutsideTheTextsIsRefused) {
    testing_support::TestRuntime rt;
    for (const char* max : {"0", "1001"}) {
        rt.addScene("S", R"({"objects": [)" + field("F", std::string(R"("maxCharacters": )") + max) + "]}");
        EXPECT_FALSE(rt->loadScene("S")) << max;
    }
    ASSERT_FALSE(rt.errors().empty());
    EXPECT_NE(rt.errors().back().find("maxCharacters 1001 is outside 1 to 1000"), std::string::npos)
        << rt.errors().back();
}

}  // namespace

// The page's <input> counts its caret in UTF-16 code units: characters past U+FFFF take two.
TEST(TextField, CaretsCountedInUtf16MapToCharacterBoundaries) {
    const std::string text = "a\xc3\xa9\xe2\x82\xac\xf0\x9f\x99\x82z";  // a, e acute, euro, a smiley (U+1F642), z
    EXPECT_EQ(runtime::utf16Length(text), 6u);
    struct Case {
        std::size_t units, bytes;
    };
    const Case cases[] = {{0, 0},  {1, 1},  {2, 3}, {3, 6}, {4, 6} /* inside the smiley's pair */,
                          {5, 10}, {6, 11}, {9, 11} /* past the end */};
    for (const Case& c : cases) {
        EXPECT_EQ(runtime::byteOffsetOfUtf16(text, c.units), c.bytes) << c.units;
        if (c.units != 4 && c.units <= 6) {
            EXPECT_EQ(runtime::utf16Length(text.substr(0, c.bytes)), c.units);
        }
    }
}
