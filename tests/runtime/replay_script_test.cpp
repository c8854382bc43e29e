// Replay scripts: what a line can say, and the line-numbered messages for what it cannot.
#include <gtest/gtest.h>

#include "runtime/replay_script.h"

namespace {

using runtime::parseReplayScript;
using runtime::ReplayAction;

// Feeds script text to parseReplayScript and checks either the actions it returns or the exact
// message of the ReplayScriptError it throws. A script line holds a time in seconds, then press,
// key or type, then a target. Times may repeat but not go back, and line numbers count from 1 with
// comments and blank lines included.
TEST(ReplayScript, ReadsActionsCommentsAndBlankLines) {
    const auto actions = parseReplayScript(
        "# a whole call\n"
        "\n"
        "0.5 press StartCall\n"
        "  2\tkey   Escape   # back\r\n"
        "2 press Caller Name  \n"
        "1e1 press EndCallButton\n"
        "11 type  Sam  Lée ",
        "call.txt");
    ASSERT_EQ(actions.size(), 5u);
    EXPECT_EQ(actions[0].seconds, 0.5);
    EXPECT_EQ(actions[0].kind, ReplayAction::Kind::Press);
    EXPECT_EQ(actions[0].target, "StartCall");
    EXPECT_EQ(actions[0].line, 3);
    EXPECT_EQ(actions[1].kind, ReplayAction::Kind::Key);
    // The tab, the run of blanks, the trailing comment and the carriage return before the newline
    // are all dropped from the key name.
    EXPECT_EQ(actions[1].target, "Escape");
    EXPECT_EQ(actions[1].line, 4);
    EXPECT_EQ(actions[2].target, "Caller Name") << "an object name runs to the end of the line";
    // "1e1" is read as 10, so exponents are accepted.
    EXPECT_EQ(actions[3].seconds, 10.0);
    EXPECT_EQ(actions[4].kind, ReplayAction::Kind::Type);
    EXPECT_EQ(actions[4].target, "Sam  Lée") << "the typed text keeps its inner blanks";
    EXPECT_EQ(actions[4].line, 7) << "the last line needs no newline";
}

TEST(ReplayScript, EmptyOrCommentOnlyTextHasNoActions) {
    EXPECT_TRUE(parseReplayScript("", "a.txt").empty());
    EXPECT_TRUE(parseReplayScript("# nothing\n\n   \n", "a.txt").empty());
}

TEST(ReplayScript, RefusedLinesNameTheFileAndLine) {
    struct Case {
        const char* text;
        const char* message;
    };
    // The whole first word has to be a finite number: "1.5s" is refused and not read as 1.5, and
    // so are "nan" and "inf", which C's strtod would accept. A comment is cut off before the
    // target is looked for, so "1 press   # only a comment" counts as having no object name.
    const Case cases[] = {
        {"soon press StartCall", "s.txt:1: \"soon\" is not a time in seconds"},
        {"1.5s press StartCall", "s.txt:1: \"1.5s\" is not a time in seconds"},
        {"nan press StartCall", "s.txt:1: \"nan\" is not a time in seconds"},
        {"inf press StartCall", "s.txt:1: \"inf\" is not a time in seconds"},
        {"-1 press StartCall", "s.txt:1: the time -1 is negative"},
        {"2 press A\n1 press B", "s.txt:2: the time 1 comes before the previous action's"},
        {"# x\n1", "s.txt:2: an action (press, key or type) is missing after the time"},
        {"1 click StartCall", "s.txt:1: unknown action \"click\" (expected press, key or type)"},
        {"1 type   # only a comment", "s.txt:1: the text to type is missing"},
        {"1 press", "s.txt:1: an object name is missing"},
        {"1 press   # only a comment", "s.txt:1: an object name is missing"},
        {"1 key", "s.txt:1: a key name is missing"},
        {"1 key Left Shift", "s.txt:1: a key name is one word, not \"Left Shift\""},
    };
    for (const Case& c : cases) {
        try {
            parseReplayScript(c.text, "s.txt");
            // Without this, a line that was wrongly accepted would throw nothing and the case
            // would pass unnoticed.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const runtime::ReplayScriptError& e) {
            EXPECT_STREQ(e.what(), c.message) << c.text;
        }
    }
}

}  // namespace
