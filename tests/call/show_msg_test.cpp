// The answer reveal: two seconds after each press, only while the message is shown; restart.
#include <gtest/gtest.h>

#include "call/classes.h"
#include "call/show_msg.h"
#include "runtime/audio/audio_source.h"
#include "support/test_runtime.h"

using testing_support::TestRuntime;

namespace {

// Builds a call scene around the given component settings, which CallScreen loads and steps once.
// The tests press by calling showAnswer, move the clock, and read whether Answer is active and how
// many one-shots the Voice source has played. Each press brings its own reveal two seconds later,
// so two presses play the clip twice, while a restart drops what is pending. CallScreen serves as
// a fixture through ShowMSGTest, and as a plain object where a test needs another frame length or
// several screens.
std::string callScene(const std::string& settings) {
    return R"({"objects": [
        {"name": "Call", "components": [{"class": "ShowMSG", "settings": )" +
           settings + R"(}]},
        {"name": "Parent", "children": [{"name": "Message"}]},
        {"name": "Answer", "active": false},
        {"name": "Voice", "components": [{"class": "AudioSource"}]}]})";
}
constexpr const char* kAll =
    R"({"message": "Message", "answer": "Answer", "AudioSource": "Voice", "audioClip": "voice.wav"})";

// A clip without sound data; the tests look at whether and how it was played, not at what is
// heard.
struct FakeClip : engine::AudioClip {
    const std::string& name() const override { return name_; }
    double seconds() const override { return 1.0; }
    std::string name_ = "voice.wav";
};

struct ClipLoader : runtime::AssetLoader {
    std::shared_ptr<engine::Texture> loadTexture(const std::filesystem::path&) override { return nullptr; }
    std::shared_ptr<engine::AudioClip> loadClip(const std::filesystem::path&) override {
        return std::make_shared<FakeClip>();
    }
};

struct CallScreen {
    void load(const std::string& settings, const std::string& sceneName = "Call") {
        call::addClasses(rt.classes());
        // Puts a file at the path that audioClip names. Its content does not matter, because
        // ClipLoader returns a FakeClip without opening it.
        std::ofstream(rt.dir() / "voice.wav") << "x";
        rt.addScene(sceneName, callScene(settings));
        rt->setAssetLoader(&loader);
        ASSERT_TRUE(rt->loadScene(sceneName));
        // This frame puts the first press at 0.1 s on the default clock.
        rt->step();
    }
    // Looked up on each call and not kept, because a restart makes the scene's objects anew.
    call::ShowMSG& showMsg() { return rt.component<call::ShowMSG>("Call"); }
    const auto& plays() { return rt.component<runtime::RuntimeAudioSource>("Voice").oneShots(); }
    bool answerShown() { return rt.object("Answer").activeSelf(); }

    // Declared before rt and so destroyed after it: the runtime is given a pointer to this loader.
    ClipLoader loader;
    TestRuntime rt{0.1f};
};

class ShowMSGTest : public ::testing::Test, protected CallScreen {};

TEST_F(ShowMSGTest, EveryPressRevealsTwoSecondsLater) {
    load(kAll);
    showMsg().showAnswer();  // at 0.1 s; frames are 0.1 s
    rt->run(10);
    showMsg().showAnswer();  // at 1.1 s
    rt->run(9);
    EXPECT_FALSE(answerShown());
    rt->step();  // 2.1 s
    EXPECT_TRUE(answerShown());
    // Answer stays shown from here on, so only the number of plays can tell that the second press
    // had a reveal too.
    EXPECT_EQ(plays().size(), 1u);
    rt->run(9);
    EXPECT_EQ(plays().size(), 1u);
    rt->step();  // 3.1 s
    ASSERT_EQ(plays().size(), 2u) << "the second press plays the clip again, a second later";
    EXPECT_EQ(plays()[1].volume, 1.0f);
}

TEST(ShowMSGReveal, NotAt1_99SecondsAndAt2_00AfterThePressWithFramesOf10Ms) {
    CallScreen s;
    // Set before load, so that the frame run there is also 10 ms long.
    s.rt.clock().setStep(0.01f);
    s.load(kAll);
    s.showMsg().showAnswer();
    s.rt->run(199);
    EXPECT_FALSE(s.answerShown()) << "1.99 s after the press";
    s.rt->step();
    EXPECT_TRUE(s.answerShown()) << "2.00 s after the press";
}

TEST_F(ShowMSGTest, HidingTheMessageCancelsButAHiddenParentDoesNot) {
    load(kAll);
    showMsg().showAnswer();
    rt.object("Parent").setActive(false);  // the message's own flag is still set
    rt->runFor(2.1);
    EXPECT_TRUE(answerShown());

    // Hidden again, so that a second reveal would be visible.
    rt.object("Answer").setActive(false);
    rt.object("Message").setActive(false);
    showMsg().showAnswer();
    rt->runFor(2.1);
    EXPECT_FALSE(answerShown());
    // The one play is from the first press: the cancelled reveal skips the clip along with the
    // answer.
    EXPECT_EQ(plays().size(), 1u);
}

TEST_F(ShowMSGTest, RestartDropsThePendingRevealAndRebuildsTheScreen) {
    load(kAll);
    // Switched on by hand, so that finding it off later proves the objects were rebuilt and not
    // merely that no reveal came.
    rt.object("Answer").setActive(true);
    showMsg().showAnswer();
    showMsg().restart();
    // Longer than the two seconds of the dropped reveal, which would have shown the answer and
    // played the clip by now.
    rt->runFor(3.0);
    EXPECT_FALSE(answerShown()) << "the answer has its authored state again";
    EXPECT_TRUE(plays().empty());
    EXPECT_EQ(rt->pendingDelayedCalls(), 0u);
}

TEST_F(ShowMSGTest, RestartReloadsTheActiveScenesOwnName) {
    // A decoy: a restart that loaded the fixed name "Call" instead of the active scene's would end
    // up here.
    rt.addScene("Call", R"({"objects": [{"name": "NotThisOne"}]})");
    load(kAll, "Lobby");
    rt.object("Answer").setActive(true);
    showMsg().restart();
    // The scene change asked for by restart takes place during this frame.
    rt->step();
    EXPECT_EQ(rt->scenes().activeSceneName(), "Lobby");
    EXPECT_FALSE(answerShown()) << "Lobby's objects, made again";
    EXPECT_FALSE(rt->objects().find("NotThisOne"));
}

struct EmptySettingCase {
    const char* settings;
    bool answerShown;
    const char* logged;  // the start of the one error or warning
};

TEST(ShowMSGEmptySettings, EndTheRevealWhereTheSettingIsNeeded) {
    // Each case leaves out one setting, and together they show the order of the reveal. Without
    // the message or the answer it ends before anything is shown; without the source or the clip
    // the answer is already visible when the play fails.
    const std::vector<EmptySettingCase> cases = {
        {R"({"answer": "Answer", "AudioSource": "Voice", "audioClip": "voice.wav"})", false,
         "ERROR ShowMSG.RevealAnswer on \"Call\": null reference"},
        {R"({"message": "Message", "AudioSource": "Voice", "audioClip": "voice.wav"})", false,
         "ERROR ShowMSG.RevealAnswer on \"Call\": null reference"},
        {R"({"message": "Message", "answer": "Answer", "audioClip": "voice.wav"})", true,
         "ERROR ShowMSG.RevealAnswer on \"Call\": null reference"},
        {R"({"message": "Message", "answer": "Answer", "AudioSource": "Voice"})", true,
         "WARNING AudioSource on \"Voice\": one-shot play of an empty clip refused"},
    };
    for (const auto& c : cases) {
        // A new screen for each case, so its log holds nothing from the case before.
        CallScreen t;
        t.load(c.settings);
        t.showMsg().showAnswer();
        t.rt->runFor(2.1);
        EXPECT_EQ(t.answerShown(), c.answerShown) << c.settings;
        const auto& entries = t.rt->runtimeLog().entries();
        // Stops the test on an empty log, before entries[0] is read, and also rules out a second
        // error following the first.
        ASSERT_EQ(entries.size(), 1u) << c.settings;
        const std::string line = std::string(runtime::levelName(entries[0].level)) + " " + entries[0].text;
        EXPECT_EQ(line.substr(0, std::string(c.logged).size()), c.logged) << c.settings;
    }
}

}  // namespace
