// The microphone recorder: what a frame takes in, its level, the longest recording, a new one
// starting afresh, and a microphone that cannot open.
#include "runtime/audio/microphone.h"

#include <gtest/gtest.h>

#include "runtime/log.h"

namespace {

class RefusingMicrophone final : public runtime::MicrophoneDevice {
public:
    bool open(int, std::string& failure) override {
        failure = "no capture device";
        return false;
    }
    void close() override {}
    void drain(std::vector<float>&, double) override {}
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

TEST(Microphone, OneThatCannotOpenIsAWarning) {
    runtime::RuntimeLog log;
    log.keepEntries(true);
    RefusingMicrophone refusing;
    runtime::MicrophoneRecorder microphone(refusing, 48000, log);
    EXPECT_FALSE(microphone.start(60.0));
    EXPECT_FALSE(microphone.recording());
    ASSERT_EQ(log.texts(runtime::LogLevel::Warning).size(), 1u);
    EXPECT_EQ(log.texts(runtime::LogLevel::Warning)[0], "microphone: cannot be opened (no capture device)");
}

}  // namespace
