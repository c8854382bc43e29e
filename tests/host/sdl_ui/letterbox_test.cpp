// The portrait frame inside windows of any shape, and points in the bars.
#include <gtest/gtest.h>

#include "host/sdl_ui/letterbox.h"
#include "host/sdl_ui/texture_cache.h"

namespace {

TEST(Letterbox, CentresTheLargestPortraitFrame) {
    struct Case {
        int w, h;
        host::Viewport want;
    };
    const Case cases[] = {
        {540, 960, {0, 0, 540, 960}},     // exactly the reference shape
        {1080, 960, {270, 0, 540, 960}},  // wide: bars left and right
        {540, 1200, {0, 120, 540, 960}},  // tall: bars above and below
        {541, 961, {0, 0, 540, 961}},     // rounding never exceeds the output
        {0, 0, {0, 0, 1, 1}},             // a window without pixels still gets a frame
    };
    for (const Case& c : cases) {
        const host::Viewport v = host::letterbox(c.w, c.h);
        EXPECT_EQ(v.x, c.want.x) << c.w << "x" << c.h;
        EXPECT_EQ(v.y, c.want.y) << c.w << "x" << c.h;
        EXPECT_EQ(v.width, c.want.width) << c.w << "x" << c.h;
        EXPECT_EQ(v.height, c.want.height) << c.w << "x" << c.h;
        EXPECT_LE(v.x + v.width, std::max(c.w, 1));
        EXPECT_LE(v.y + v.height, std::max(c.h, 1));
    }
}

TEST(Letterbox, PointsInTheBarsReachNothing) {
    const host::Viewport v = host::letterbox(1080, 960);
    EXPECT_FALSE(host::toViewport(v, {269.5f, 480}));
    EXPECT_FALSE(host::toViewport(v, {810.0f, 480}));
    const auto inside = host::toViewport(v, {270.0f, 0.0f});
    ASSERT_TRUE(inside);
    EXPECT_EQ(inside->x, 0.0f);
    EXPECT_EQ(inside->y, 0.0f);
}

// A 3x2 picture whose pixels are numbered 0..5, rows top first, written in each orientation.
TEST(TextureOrientation, EveryTurnAndMirrorInOnePass) {
    const std::uint32_t picture[6] = {0, 1, 2, 3, 4, 5};  // 0 1 2 / 3 4 5
    struct Case {
        host::Orientation o;
        std::vector<std::uint32_t> want;  // rows top first
        int width;
    };
    const Case cases[] = {
        {{false, false, false}, {0, 1, 2, 3, 4, 5}, 3},
        {{false, true, false}, {2, 1, 0, 5, 4, 3}, 3},  // mirrored left-right
        {{false, false, true}, {3, 4, 5, 0, 1, 2}, 3},  // mirrored top-bottom
        {{false, true, true}, {5, 4, 3, 2, 1, 0}, 3},   // half a turn
        {{true, false, false}, {0, 3, 1, 4, 2, 5}, 2},  // axes swapped
        {{true, true, false}, {3, 0, 4, 1, 5, 2}, 2},   // a quarter turn clockwise
        {{true, false, true}, {2, 5, 1, 4, 0, 3}, 2},   // a quarter turn counter-clockwise
        {{true, true, true}, {5, 2, 4, 1, 3, 0}, 2},
    };
    for (const Case& c : cases) {
        std::vector<std::uint32_t> out(6, 99);
        host::writeOriented(reinterpret_cast<const std::uint8_t*>(picture), 3, 2, c.o,
                            reinterpret_cast<std::uint8_t*>(out.data()), c.width * 4);
        EXPECT_EQ(out, c.want) << c.o.swapAxes << c.o.flipX << c.o.flipY;
    }
}

}  // namespace
