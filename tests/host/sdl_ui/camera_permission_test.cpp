// Camera textures deliver nothing until the camera permission is granted, then start by themselves.
#include <gtest/gtest.h>

#include "host/sdl_ui/camera_permission.h"
#include "runtime/camera/synthetic_cameras.h"
#include "runtime/headless_os.h"
#include "runtime/log.h"

namespace {

// Each test gets a fresh fixture: a permission-checking camera source wrapped round synthetic
// cameras, and a clock that only frames() moves, so a test decides exactly which updates fall
// before and after a grant.
class CameraPermission : public ::testing::Test {
protected:
    // Updates the cameras over frames of 1/30 s from the app time reached so far.
    void frames(int n) {
        // The time is advanced before it is passed on, so the first update is at 1/30 s, and a
        // later call carries on without repeating a time.
        for (int i = 0; i < n; ++i) cameras.update(now += 1.0 / 30.0);
    }
    runtime::RuntimeLog log;
    runtime::HeadlessPermissions permissions{false};
    runtime::SyntheticCameras synthetic{log};
    // Built from synthetic and permissions, so it has to be declared after both.
    host::PermittedCameras cameras{synthetic, permissions};
    double now = 0.0;
};

TEST_F(CameraPermission, NothingArrivesWhileThePermissionIsMissing) {
    auto texture = cameras.open("Synthetic front", 64, 48);
    texture->play();
    frames(5);
    EXPECT_FALSE(texture->isPlaying());
    EXPECT_EQ(texture->width(), 0);
    EXPECT_EQ(texture->height(), 0);
    EXPECT_TRUE(texture->pixels().empty());
    EXPECT_EQ(texture->frameCount(), 0u);
}

TEST_F(CameraPermission, APlayingTextureStartsOnceGranted) {
    auto texture = cameras.open("Synthetic front", 64, 48);
    texture->play();
    frames(2);
    // play() is not called again after this; the earlier request has to take effect during the
    // next updates.
    permissions.grant(std::string(engine::kCameraPermission));
    frames(3);
    EXPECT_TRUE(texture->isPlaying());
    EXPECT_EQ(texture->width(), 64);
    EXPECT_EQ(texture->height(), 48);
    // Four elements a pixel: 64 * 48 * 4 = 12288.
    EXPECT_EQ(texture->pixels().size(), 64u * 48u * 4u);
    EXPECT_GT(texture->frameCount(), 0u);
}

TEST_F(CameraPermission, ATextureNotAskedToPlayStaysStillWhenGranted) {
    auto texture = cameras.open("Synthetic front", 64, 48);
    // Without a play() beforehand, the grant alone must not start the texture.
    permissions.grant(std::string(engine::kCameraPermission));
    frames(3);
    EXPECT_FALSE(texture->isPlaying());
    EXPECT_EQ(texture->frameCount(), 0u);
}

}  // namespace
