// The device's controls as the runtime gives them: each change logged once and passed on once to
// the host's; asking again for what holds reaches neither (a repeated vibrate would restart the
// pattern on a phone).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/headless_os.h"
#include "runtime/log.h"

namespace {

struct RecordingHost final : engine::DeviceControls {
    void vibrate(std::span<const int> pattern) override {
        calls.push_back("vibrate " + std::to_string(pattern.size()) + " durations");
    }
    void stopVibrating() override { calls.push_back("stop"); }
    void keepScreenOn(bool on) override { calls.push_back(on ? "screen on" : "screen off"); }
    void setFullScreen(bool on) override { calls.push_back(on ? "full" : "windowed"); }
    std::vector<std::string> calls;
};

TEST(LoggedDeviceControls, EachChangeIsLoggedAndPassedOnOnce) {
    runtime::RuntimeLog log;
    log.keepEntries(true);
    RecordingHost host;
    runtime::LoggedDeviceControls device(log);
    device.setHost(&host);
    const std::vector<int> ring{1000, 500}, other{200};

    device.stopVibrating();       // nothing to stop
    device.setFullScreen(false);  // already so
    device.keepScreenOn(true);
    device.keepScreenOn(true);
    device.vibrate(ring);
    device.vibrate(ring);
    device.vibrate(other);
    device.stopVibrating();
    device.stopVibrating();
    device.setFullScreen(true);
    device.keepScreenOn(false);

    EXPECT_EQ(host.calls, (std::vector<std::string>{"screen on", "vibrate 2 durations", "vibrate 1 durations", "stop",
                                                    "full", "screen off"}));
    EXPECT_EQ(log.texts(runtime::LogLevel::Info),
              (std::vector<std::string>{"wake lock on", "vibrate [1000, 500] repeated", "vibrate [200] repeated",
                                        "vibrate off", "full screen on", "wake lock off"}));
    EXPECT_FALSE(device.vibration());
    EXPECT_TRUE(device.fullScreen());
}

}  // namespace
