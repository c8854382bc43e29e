// The synthetic cameras: a picture drawn so that correcting it as reported stands it upright,
// moving slowly over time, at the requested size, and a missing device that never plays.
#include <gtest/gtest.h>

#include "runtime/camera/synthetic_cameras.h"
#include "runtime/log.h"

namespace {

// The members follow the byte order of a texture's pixels, four bytes to each.
struct Pixel {
    std::uint8_t r, g, b, a;
};

// Pixels are stored row by row: in a 64x48 frame, (63, 47) starts at byte (47 * 64 + 63) * 4 =
// 12284. There is no range check, so the texture must already have a frame that contains x and y.
Pixel at(const engine::Texture& t, int x, int y) {
    const auto* p = t.pixels().data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(t.width()) + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

bool red(Pixel p) { return p.r > 200 && p.g < 60 && p.b < 60; }

// Works only for a device that exists and gives this texture type, since the cast is not checked.
// Playing alone brings no picture; the first frame comes with the next cameras.update.
std::shared_ptr<runtime::SyntheticCameraTexture> openPlaying(runtime::SyntheticCameras& cameras, int w, int h) {
    auto texture = std::dynamic_pointer_cast<runtime::SyntheticCameraTexture>(cameras.open("Synthetic rear", w, h));
    texture->play();
    return texture;
}

TEST(SyntheticCamerasTest, TheMarkerSitsWhereCorrectingTheReportedFlipAndTurnPutsItTopLeft) {
    // Clockwise from the top left, the same order as xs and ys below, so that a Corner serves as
    // an index into them.
    enum Corner { TopLeft, TopRight, BottomRight, BottomLeft };
    struct Case {
        bool mirrored;
        int degrees;
        Corner corner;     // where the marker is in the pixels as delivered
        bool armVertical;  // its arm runs along a side edge of the delivered pixels
    };
    // The correction is the flip first, then a clockwise turn. For 90 degrees the marker is
    // delivered at the bottom left, which the turn carries to the top left, and the left edge
    // becomes the top one. For mirrored 90 the flip takes the top left to the bottom left, and the
    // turn brings it back up.
    const std::vector<Case> cases = {
        {false, 0, TopLeft, false},       {true, 0, BottomLeft, false}, {false, 90, BottomLeft, true},
        {false, 180, BottomRight, false}, {false, 270, TopRight, true}, {true, 90, TopLeft, true},
    };
    constexpr int w = 64, h = 48;
    for (const auto& c : cases) {
        runtime::RuntimeLog log;
        runtime::SyntheticCameras cameras(log);
        cameras.setOrientation(c.mirrored, c.degrees);
        auto texture = openPlaying(cameras, w, h);
        cameras.update(0.0);
        ASSERT_EQ(texture->width(), w);
        ASSERT_EQ(texture->pixels().size(), std::size_t{w} * h * 4);
        EXPECT_EQ(texture->videoVerticallyMirrored(), c.mirrored);
        EXPECT_EQ(texture->videoRotationAngle(), c.degrees);

        const std::string label = std::to_string(c.degrees) + (c.mirrored ? " mirrored" : "");
        const int xs[] = {0, w - 1, w - 1, 0}, ys[] = {0, 0, h - 1, h - 1};
        for (int corner = 0; corner < 4; ++corner)
            EXPECT_EQ(red(at(*texture, xs[corner], ys[corner])), corner == c.corner) << label << " corner " << corner;
        const int x = xs[c.corner], y = ys[c.corner];
        // Two fifths of an edge away from the marker's corner: 25 pixels across and 19 down. For
        // the bottom left (0, 47) that gives x = 25 and y = 28. Only the point on the arm's own
        // edge may be red, which tells a turn from a flip that puts the marker in the same corner.
        const int alongX = x == 0 ? w * 2 / 5 : w - 1 - w * 2 / 5, alongY = y == 0 ? h * 2 / 5 : h - 1 - h * 2 / 5;
        EXPECT_EQ(red(at(*texture, x, alongY)), c.armVertical) << label;
        EXPECT_EQ(red(at(*texture, alongX, y)), !c.armVertical) << label;
    }
}

TEST(SyntheticCamerasTest, FramesMoveAtTheCameraRateOnlyWhilePlaying) {
    runtime::RuntimeLog log;
    runtime::SyntheticCameras cameras(log);
    auto texture = cameras.open("Synthetic front", 32, 24);
    cameras.update(0.0);
    EXPECT_EQ(texture->frameCount(), 0u) << "not playing yet";
    EXPECT_EQ(texture->width(), 0);

    texture->play();
    cameras.update(0.0);
    // A copy, because the texture itself goes on to hold the next frame.
    const std::vector<std::uint8_t> first(texture->pixels().begin(), texture->pixels().end());
    cameras.update(0.01);  // sooner than a camera frame
    EXPECT_EQ(texture->frameCount(), 1u);
    cameras.update(3.0);
    // Three seconds later there is one new frame, not one for each camera interval that passed.
    EXPECT_EQ(texture->frameCount(), 2u);
    EXPECT_NE(std::vector<std::uint8_t>(texture->pixels().begin(), texture->pixels().end()), first)
        << "the scene moves";
}

// Sixty polls a second against thirty frames, so every second poll should bring one. If each frame
// were timed from the poll that delivered the last, a first poll at 0.0005 would make the next due
// at 0.0338, just after the poll at 0.0333, and frames would be lost.
TEST(SyntheticCamerasTest, FramesKeepTheirOwnClockHoweverLateThePollsCome) {
    struct Case {
        const char* what;
        double start;    // seconds of the first poll
        double lateBy;   // seconds every third poll of a 60-a-second loop comes late
        double stallAt;  // seconds at which the loop stops for stallSeconds (0: no stall)
        std::uint64_t frames;
    };
    const Case cases[] = {
        {"on time", 0.0, 0.0, 0.0, 30},
        {"every third poll late", 0.0, 0.0005, 0.0, 30},
        {"late polls, a later start", 100.0, 0.0005, 0.0, 30},
        {"a stall of 0.5 s: the frames count on from there", 0.0, 0.0, 0.2, 15},
    };
    for (const Case& c : cases) {
        runtime::RuntimeLog log;
        runtime::SyntheticCameras cameras(log);
        auto texture = openPlaying(cameras, 8, 8);
        for (int tick = 0; tick < 60; ++tick) {
            const double now = c.start + tick / 60.0 + (tick % 3 == 0 ? c.lateBy : 0.0);
            // With a stall at 0.2 s, ticks 12 to 41 are skipped. The 12 polls before and 18 after
            // bring 6 and 9 frames, 15 in all: those missed are not made up.
            const bool stalled = c.stallAt > 0.0 && now >= c.start + c.stallAt && now < c.start + c.stallAt + 0.5;
            if (!stalled) cameras.update(now);
        }
        EXPECT_EQ(texture->frameCount(), c.frames) << c.what;
    }
}

TEST(SyntheticCamerasTest, ResizingChangesTheNextFrame) {
    runtime::RuntimeLog log;
    runtime::SyntheticCameras cameras(log);
    auto texture = openPlaying(cameras, 32, 24);
    cameras.update(0.0);
    // Only sets the size to draw next, so width, height and pixels keep agreeing with each other
    // until an update.
    texture->resize(10, 20);
    EXPECT_EQ(texture->width(), 32) << "the latest frame stays until the next";
    cameras.update(1.0);
    EXPECT_EQ(texture->width(), 10);
    EXPECT_EQ(texture->height(), 20);
    EXPECT_EQ(texture->pixels().size(), 10u * 20u * 4u);
}

TEST(SyntheticCamerasTest, AMissingDeviceIsALoggedErrorAndNeverPlays) {
    runtime::RuntimeLog log;
    // Turned on before the camera is opened, so that errors from then on can be read back below.
    log.keepEntries(true);
    runtime::SyntheticCameras cameras(log);
    auto texture = cameras.open("Nowhere", 32, 24);
    texture->play();
    cameras.update(0.0);
    EXPECT_FALSE(texture->isPlaying());
    EXPECT_TRUE(texture->pixels().empty());
    // Compares the whole list, so playing and updating must not log the error again.
    EXPECT_EQ(log.texts(runtime::LogLevel::Error), std::vector<std::string>{"camera \"Nowhere\": no such device"});
}

}  // namespace
