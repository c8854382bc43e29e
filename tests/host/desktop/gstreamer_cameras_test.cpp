// The GStreamer cameras on a real pipeline: the test pattern through videoconvert into a camera
// texture, at the requested size; a missing device; the stream ends with its texture.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "host/desktop/gstreamer_cameras.h"
#include "runtime/log.h"

namespace {

// Polls as the frame loop would until the texture has a frame, for at most ten seconds.
bool waitForFrame(host::GStreamerCameras& cameras, const engine::CameraTexture& texture) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (texture.frameCount() == 0 && std::chrono::steady_clock::now() < giveUp) {
        cameras.update(0.0);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return texture.frameCount() > 0;
}

class GStreamerCamerasTest : public ::testing::Test {
protected:
    GStreamerCamerasTest() { log.keepEntries(true); }
    runtime::RuntimeLog log;
    host::GStreamerCameras cameras{log};
};

TEST_F(GStreamerCamerasTest, TheTestPatternArrivesAtTheRequestedSize) {
    ASSERT_FALSE(cameras.devices().empty());
    const engine::CameraDevice& test = cameras.devices().back();
    EXPECT_EQ(test.name, host::kTestCameraDevice);
    EXPECT_TRUE(test.isFrontFacing);

    for (const auto& [width, height] : {std::pair{320, 240}, std::pair{90, 160}}) {
        auto texture = cameras.open(test.name, width, height);
        EXPECT_EQ(texture->frameCount(), 0u);
        texture->play();
        ASSERT_TRUE(texture->isPlaying());
        ASSERT_TRUE(waitForFrame(cameras, *texture)) << "no frame within ten seconds";
        EXPECT_EQ(texture->width(), width);
        EXPECT_EQ(texture->height(), height);
        ASSERT_EQ(texture->pixels().size(), static_cast<std::size_t>(width * height * 4));
        EXPECT_EQ(texture->pixels()[3], 255) << "RGBA, opaque";
    }
    EXPECT_TRUE(log.texts(runtime::LogLevel::Error).empty());
}

TEST_F(GStreamerCamerasTest, AMissingDeviceIsALoggedErrorAndNeverPlays) {
    auto texture = cameras.open("No such camera", 320, 240);
    texture->play();
    cameras.update(0.0);
    EXPECT_FALSE(texture->isPlaying());
    EXPECT_TRUE(texture->pixels().empty());
    EXPECT_EQ(log.texts(runtime::LogLevel::Error),
              std::vector<std::string>{"camera \"No such camera\": no such device"});
}

TEST_F(GStreamerCamerasTest, ATextureDestroyedWhilePlayingStopsItsStream) {
    std::weak_ptr<engine::CameraTexture> weak;
    {
        auto texture = cameras.open(host::kTestCameraDevice, 64, 48);
        texture->play();
        ASSERT_TRUE(waitForFrame(cameras, *texture));
        weak = texture;
    }
    EXPECT_TRUE(weak.expired());
    cameras.update(0.0);  // the backend holds no stale texture
    auto again = cameras.open(host::kTestCameraDevice, 64, 48);
    again->play();
    EXPECT_TRUE(waitForFrame(cameras, *again)) << "the device opens again";
}

}  // namespace
