// The viewport of outputs of any shape: the overlays' frame inside the insets.
#include <gtest/gtest.h>

#include "host/sdl_ui/texture_cache.h"
#include "host/sdl_ui/viewport.h"

namespace {

using engine::Rect;

TEST(Viewport, CoversTheOutputWithTheOverlaysFrameCentredInsideTheInsets) {
    struct Case {
        int w, h;
        host::ScreenInsets insets;
        Rect frame;
    };
    const Case cases[] = {
        {540, 960, {}, {0, 0, 540, 960}},                 // exactly the reference shape
        {1080, 960, {}, {270, 0, 540, 960}},              // wide: the frame in the middle
        {540, 1200, {}, {0, 120, 540, 960}},              // tall
        {541, 961, {}, {0, 0, 540, 961}},                 // rounding never exceeds the output
        {540, 1200, {80, 0, 40, 0}, {0, 140, 540, 960}},  // a notch and a home bar
        {1000, 960, {0, 30, 0, 10}, {220, 0, 540, 960}},  // insets at the sides
    };
    for (const Case& c : cases) {
        const host::Viewport v = host::viewportOf(c.w, c.h, c.insets);
        const std::string label = std::to_string(c.w) + "x" + std::to_string(c.h);
        EXPECT_EQ(v.width, std::max(c.w, 1)) << label;
        EXPECT_EQ(v.height, std::max(c.h, 1)) << label;
        EXPECT_EQ(v.frame.x, c.frame.x) << label;
        EXPECT_EQ(v.frame.y, c.frame.y) << label;
        EXPECT_EQ(v.frame.width, c.frame.width) << label;
        EXPECT_EQ(v.frame.height, c.frame.height) << label;
        EXPECT_LE(v.frame.x + v.frame.width, static_cast<float>(v.width) - c.insets.right) << label;
        EXPECT_LE(v.frame.y + v.frame.height, static_cast<float>(v.height) - c.insets.bottom) << label;
    }
    const host::Viewport empty = host::viewportOf(0, 0);  // a window without pixels still gets one
    EXPECT_EQ(empty.width, 1);
    EXPECT_EQ(empty.height, 1);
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

// Rows written several pixels at a time, and the rest one by one: every width up to a few
// groups, forwards and mirrored, in RGBA and with red and blue swapped, pixel for pixel.
TEST(TextureOrientation, RowsOfEveryWidthInBothWordOrders) {
    for (int width = 1; width <= 13; ++width)
        for (const bool flipX : {false, true})
            for (const bool swapRedBlue : {false, true}) {
                const int height = 2;
                std::vector<std::uint32_t> picture(static_cast<std::size_t>(width * height));
                for (std::size_t i = 0; i < picture.size(); ++i)
                    picture[i] = 0x04030201u * static_cast<std::uint32_t>(i + 1) + 0x00104080u;
                std::vector<std::uint32_t> out(picture.size(), 99);
                host::writeOriented(reinterpret_cast<const std::uint8_t*>(picture.data()), width, height,
                                    {false, flipX, true}, reinterpret_cast<std::uint8_t*>(out.data()), width * 4,
                                    swapRedBlue);
                for (int y = 0; y < height; ++y)
                    for (int x = 0; x < width; ++x) {
                        const std::uint32_t p =
                            picture[static_cast<std::size_t>(height - 1 - y) * static_cast<std::size_t>(width) +
                                    static_cast<std::size_t>(flipX ? width - 1 - x : x)];
                        const std::uint32_t want =
                            swapRedBlue ? (p & 0xff00ff00u) | ((p >> 16) & 0xffu) | ((p & 0xffu) << 16) : p;
                        EXPECT_EQ(out[static_cast<std::size_t>(y * width + x)], want)
                            << "width " << width << " mirrored " << flipX << " swapped " << swapRedBlue << " at " << x;
                    }
            }
}

// A part of the oriented picture (a frame written within a clip) is that part of the whole one,
// in every orientation, at the edges and inside.
TEST(TextureOrientation, APartIsThatPartOfTheWhole) {
    const int width = 7, height = 5;
    std::vector<std::uint32_t> picture(static_cast<std::size_t>(width * height));
    for (std::size_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<std::uint32_t>(i + 1);
    const auto* src = reinterpret_cast<const std::uint8_t*>(picture.data());
    for (int turn = 0; turn < 8; ++turn) {
        const host::Orientation o{(turn & 4) != 0, (turn & 2) != 0, (turn & 1) != 0};
        const int ow = o.swapAxes ? height : width, oh = o.swapAxes ? width : height;
        std::vector<std::uint32_t> whole(picture.size());
        host::writeOriented(src, width, height, o, reinterpret_cast<std::uint8_t*>(whole.data()), ow * 4);
        for (const SDL_Rect part : {SDL_Rect{0, 0, 2, 3}, SDL_Rect{1, 1, 3, 2}, SDL_Rect{ow - 3, oh - 2, 3, 2}}) {
            std::vector<std::uint32_t> out(static_cast<std::size_t>(part.w * part.h));
            host::writeOriented(src, width, height, o, reinterpret_cast<std::uint8_t*>(out.data()), part.w * 4, false,
                                part);
            for (int y = 0; y < part.h; ++y)
                for (int x = 0; x < part.w; ++x)
                    EXPECT_EQ(out[static_cast<std::size_t>(y * part.w + x)],
                              whole[static_cast<std::size_t>((part.y + y) * ow + part.x + x)])
                        << "orientation " << turn << " part at " << part.x << "," << part.y << ": " << x << "," << y;
        }
    }
}

}  // namespace
