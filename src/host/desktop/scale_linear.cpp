/*
 * Resizes an image of four-byte pixels by blending the two nearest columns and the two nearest
 * rows in integer arithmetic. Pitches are in bytes.
 */
#include "host/desktop/scale_linear.h"

#include <algorithm>

namespace host {

namespace {

struct Tap {
    int first, second;  // source indices
    std::uint32_t mix;  // weight of second, 0..256
};

// The source position of output index i's centre, in 1/256 of a source pixel, as two taps.
Tap tap(int i, int srcSize, int dstSize) {
    // Subtracting 128, half a pixel, lines up the pixel centres. From 4 pixels to 2, index 0 gives
    // 256 - 128 = 128: an even mix of pixels 0 and 1.
    const std::int64_t position =
        (static_cast<std::int64_t>(2 * i + 1) * srcSize * 256) / (2 * static_cast<std::int64_t>(dstSize)) - 128;
    // Keeps positions beyond the outer centres on the edge pixel. From 2 pixels to 4, index 0
    // gives -64, which becomes 0.
    const auto clamped =
        static_cast<int>(std::clamp<std::int64_t>(position, 0, static_cast<std::int64_t>(srcSize - 1) * 256));
    return {clamped >> 8, std::min((clamped >> 8) + 1, srcSize - 1), static_cast<std::uint32_t>(clamped & 255)};
}

}  // namespace

void scaleLinear(const std::uint8_t* src, int srcWidth, int srcHeight, int srcPitch, std::uint8_t* dst, int dstWidth,
                 int dstHeight, int dstPitch) {
    for (int y = 0; y < dstHeight; ++y) {
        const Tap row = tap(y, srcHeight, dstHeight);
        const std::uint8_t* top = src + static_cast<std::ptrdiff_t>(row.first) * srcPitch;
        const std::uint8_t* bottom = src + static_cast<std::ptrdiff_t>(row.second) * srcPitch;
        std::uint8_t* out = dst + static_cast<std::ptrdiff_t>(y) * dstPitch;
        for (int x = 0; x < dstWidth; ++x) {
            const Tap column = tap(x, srcWidth, dstWidth);
            const std::ptrdiff_t left = static_cast<std::ptrdiff_t>(column.first) * 4,
                                 right = static_cast<std::ptrdiff_t>(column.second) * 4;
            for (int c = 0; c < 4; ++c) {
                const std::uint32_t upper = top[left + c] * (256 - column.mix) + top[right + c] * column.mix;
                const std::uint32_t lower = bottom[left + c] * (256 - column.mix) + bottom[right + c] * column.mix;
                // The two weights multiply to a total of 65536, hence the shift by 16; 32768
                // rounds to nearest. The largest sum, 255 * 65536 + 32768, fits in 32 bits.
                out[x * 4 + c] = static_cast<std::uint8_t>((upper * (256 - row.mix) + lower * row.mix + 32768) >> 16);
            }
        }
    }
}

}  // namespace host
