// The smooth scaler against its definition worked out pixel by pixel: made smaller (four pixels
// at a time, and the few left over at a row's end), enlarged, kept and squeezed to one pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "host/sdl_ui/scale_linear.h"

namespace {

struct Tap {
    int first, second, weight;
};

// Output pixel i's two source pixels along an axis and the second's weight, as scale_linear.h
// defines them.
Tap tap(int i, int srcSize, int dstSize) {
    const int position = std::clamp((2 * i + 1) * srcSize * 256 / (2 * dstSize) - 128, 0, (srcSize - 1) * 256);
    return {position >> 8, std::min((position >> 8) + 1, srcSize - 1), position & 255};
}

int mixed(int a, int b, int weight) { return (a * (256 - weight) + b * weight + 128) >> 8; }

std::vector<std::uint8_t> byDefinition(const std::vector<std::uint8_t>& src, int sw, int sh, int dw, int dh) {
    std::vector<std::uint8_t> out(static_cast<std::size_t>(dw) * dh * 4);
    const auto at = [&](int x, int y, int c) { return src[(static_cast<std::size_t>(y) * sw + x) * 4 + c]; };
    for (int y = 0; y < dh; ++y)
        for (int x = 0; x < dw; ++x) {
            const Tap row = tap(y, sh, dh), column = tap(x, sw, dw);
            for (int c = 0; c < 4; ++c) {
                const int left = mixed(at(column.first, row.first, c), at(column.first, row.second, c), row.weight);
                const int right = mixed(at(column.second, row.first, c), at(column.second, row.second, c), row.weight);
                out[(static_cast<std::size_t>(y) * dw + x) * 4 + c] =
                    static_cast<std::uint8_t>(mixed(left, right, column.weight));
            }
        }
    return out;
}

TEST(ScaleLinear, GivesThePixelsOfItsDefinition) {
    struct Case {
        int sw, sh, dw, dh;
    };
    const Case cases[] = {
        {480, 128, 235, 72},   // the menu's button shape, made smaller
        {480, 128, 141, 73},   // a row's last pixel after four at a time
        {320, 320, 123, 7},    // three left over
        {9, 5, 6, 3},          // four at a time, then two
        {7, 3, 1, 1},          // one pixel
        {90, 160, 810, 1440},  // a backdrop enlarged to a phone's screen
        {5, 4, 5, 9},          // kept across, enlarged down
        {1, 1, 4, 3},          // one pixel spread
    };
    std::uint32_t state = 7;
    for (const Case& c : cases) {
        std::vector<std::uint8_t> src(static_cast<std::size_t>(c.sw) * c.sh * 4);
        for (auto& byte : src) byte = static_cast<std::uint8_t>((state = state * 1103515245u + 12345u) >> 16);
        std::vector<std::uint8_t> out(static_cast<std::size_t>(c.dw) * c.dh * 4);
        host::scaleLinear(src.data(), c.sw, c.sh, c.sw * 4, out.data(), c.dw, c.dh, c.dw * 4);
        EXPECT_TRUE(out == byDefinition(src, c.sw, c.sh, c.dw, c.dh))
            << c.sw << "x" << c.sh << " to " << c.dw << "x" << c.dh;
    }
}

}  // namespace
