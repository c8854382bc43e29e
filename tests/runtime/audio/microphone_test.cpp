// The microphone recorder: what a frame takes in, its level, the longest recording, a new one
// starting afresh, and a microphone that cannot open or is refused after opening.
#include "runtime/audio/microphone.h"

#include <gtest/gtest.h>

#include "runtime/log.h"

namespace {

// Refuses at once when opened, or (as a browser that asks first) opens and refuses in a later frame.
class RefusingMicrophone final : public runtime::MicrophoneDevice {
public:
    explicit RefusingMicrophone(bool later) : later_(later) {}
    bool open(int, std::string& failure) override {
        if (later_) return true;
        failure = "no capture device";
        return false;
    }
    void close() override { closed = true; }
    bool drain(std::vector<float>&, double, std::string& failure) override {
        failure = "not allowed";
        return false;
    }
    bool closed = false;

private:
    bool later_;
};

TEST(Microphone, RecordsUntilStoppedOrItsLongestAndStartsAfresh) {
    runtime::RuntimeLog log;
    runtime::ToneMicrophone tone;
    runtime::MicrophoneRecorder microphone(tone, 48000, log);
    EXPECT_EQ(microphone.take(), nullptr);
    microphone.frame(0.1);  // not recording: nothing taken in
    EXPECT_EQ(microphone.seconds(), 0.0);

    ASSERT_TRUE(microphone.start(0.5));
    for (int i = 0; i < 2; ++i) microphone.frame(0.2);
    EXPECT_TRUE(microphone.recording());
    EXPECT_NEAR(microphone.seconds(), 0.4, 1e-9);
    EXPECT_NEAR(microphone.level(), 0.25f, 1e-3f);
    microphone.frame(0.2);
    EXPECT_FALSE(microphone.recording()) << "stopped at its longest";
    EXPECT_NEAR(microphone.seconds(), 0.5, 1e-9);
    EXPECT_EQ(microphone.level(), 0.0f);
    ASSERT_TRUE(microphone.take());
    EXPECT_NEAR(microphone.take()->seconds(), 0.5, 1e-9);

    ASSERT_TRUE(microphone.start(10.0));
    microphone.frame(0.1);
    microphone.stop();
    microphone.frame(0.1);  // closed: nothing more
    EXPECT_NEAR(microphone.seconds(), 0.1, 1e-9) << "a new recording, not added to the last";
}

TEST(Microphone, OneRefusedAtOnceOrLaterIsAWarningAndSaysWhy) {
    struct Case {
        bool later;
        const char* warning;
        const char* failure;
    };
    const Case cases[] = {
        {false, "microphone: cannot be opened (no capture device)", "no capture device"},
        {true, "microphone: cannot be used (not allowed)", "not allowed"},
    };
    for (const Case& c : cases) {
        runtime::RuntimeLog log;
        log.keepEntries(true);
        RefusingMicrophone refusing(c.later);
        runtime::MicrophoneRecorder microphone(refusing, 48000, log);
        EXPECT_EQ(microphone.start(60.0), c.later);
        microphone.frame(0.1);
        EXPECT_FALSE(microphone.recording()) << c.warning;
        EXPECT_EQ(refusing.closed, c.later) << "opened, then closed on the refusal";
        EXPECT_EQ(microphone.failure(), c.failure);
        EXPECT_EQ(microphone.take(), nullptr) << "nothing recorded";
        EXPECT_EQ(log.texts(runtime::LogLevel::Warning), std::vector<std::string>{c.warning});
        if (c.later) {
            ASSERT_TRUE(microphone.start(60.0));
            EXPECT_EQ(microphone.failure(), "") << "a new start forgets the last refusal";
        }
    }
}

}  // namespace
