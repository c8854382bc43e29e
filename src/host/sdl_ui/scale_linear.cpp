#include "host/sdl_ui/scale_linear.h"

#include <algorithm>
#include <cstring>

namespace host {

namespace {

// The source positions of the output pixels' centres along one axis, in 1/256 of a source pixel:
// output i sits at ((2i + 1) * srcSize * 256) / (2 * dstSize) - 128, kept as a quotient and a
// remainder so that stepping to the next pixel takes no division. Sides up to 8192 source and
// 16384 output pixels keep every term within 32 bits.
class Taps {
public:
    Taps(int srcSize, int dstSize)
        : last_(srcSize - 1),
          divisor_(2 * dstSize),
          stepQuotient_(2 * srcSize * 256 / divisor_),
          stepRemainder_(2 * srcSize * 256 % divisor_),
          quotient_(srcSize * 256 / divisor_),
          remainder_(srcSize * 256 % divisor_) {
        place();
    }

    int first() const { return first_; }
    int second() const { return second_; }
    std::uint32_t mix() const { return mix_; }  // weight of second, 0..255

    void next() {
        quotient_ += stepQuotient_;
        remainder_ += stepRemainder_;
        if (remainder_ >= divisor_) remainder_ -= divisor_, ++quotient_;
        place();
    }

private:
    void place() {
        const int position = std::clamp(quotient_ - 128, 0, last_ * 256);
        first_ = position >> 8;
        second_ = std::min(first_ + 1, last_);
        mix_ = static_cast<std::uint32_t>(position & 255);
    }

    int last_, divisor_, stepQuotient_, stepRemainder_, quotient_, remainder_;
    int first_ = 0, second_ = 0;
    std::uint32_t mix_ = 0;
};

// a + (b - a) * weight / 256 for each of the four bytes of two pixels, rounded; weight 0..256. The
// bytes are worked on in pairs, two to a 32-bit word, so the byte order does not matter.
std::uint32_t mix(std::uint32_t a, std::uint32_t b, std::uint32_t weight) {
    constexpr std::uint32_t kPairs = 0x00ff00ff, kHalf = 0x00800080;
    const std::uint32_t keep = 256 - weight;
    const std::uint32_t even = (((a & kPairs) * keep + (b & kPairs) * weight + kHalf) >> 8) & kPairs;
    const std::uint32_t odd = (((a >> 8) & kPairs) * keep + ((b >> 8) & kPairs) * weight + kHalf) & ~kPairs;
    return even | odd;
}

std::uint32_t pixelAt(const std::uint8_t* row, int x) {
    std::uint32_t p = 0;
    std::memcpy(&p, row + static_cast<std::ptrdiff_t>(x) * 4, 4);
    return p;
}

// Four pixels at a time in the processor's vector registers (the vector extension of GCC and
// clang: the same integer results on every processor), where it has them: without, as in
// WebAssembly without its SIMD, the lanes are worked one by one, slower than mix's pairs. mix's
// pairs of bytes never carry into each other, so its 32-bit arithmetic is that of 16-bit lanes.
#if defined(__SSE2__) || defined(__ARM_NEON)
constexpr bool kVectors = true;
#else
constexpr bool kVectors = false;
#endif
using Words = std::uint32_t __attribute__((vector_size(16)));
using Lanes = std::uint16_t __attribute__((vector_size(16)));
constexpr int kAtOnce = 4;

// mix for four pixels; keep and weight hold each pixel's 256 - weight and weight, in both of its lanes.
Words mix(Words a, Words b, Lanes keep, Lanes weight) {
    const auto even =
        reinterpret_cast<Lanes>(a & 0x00ff00ffu) * keep + reinterpret_cast<Lanes>(b & 0x00ff00ffu) * weight;
    const auto odd = (reinterpret_cast<Lanes>(a) >> 8) * keep + (reinterpret_cast<Lanes>(b) >> 8) * weight;
    return reinterpret_cast<Words>((even + 0x80) >> 8) | reinterpret_cast<Words>((odd + 0x80) & 0xff00);
}

Words pixelsAt(const std::uint8_t* row, const int (&x)[kAtOnce]) {
    return Words{pixelAt(row, x[0]), pixelAt(row, x[1]), pixelAt(row, x[2]), pixelAt(row, x[3])};
}

}  // namespace

void scaleLinear(const std::uint8_t* src, int srcWidth, int srcHeight, int srcPitch, std::uint8_t* dst, int dstWidth,
                 int dstHeight, int dstPitch) {
    Taps row(srcHeight, dstHeight);
    for (int y = 0; y < dstHeight; ++y, row.next()) {
        const std::uint8_t* top = src + static_cast<std::ptrdiff_t>(row.first()) * srcPitch;
        const std::uint8_t* bottom = src + static_cast<std::ptrdiff_t>(row.second()) * srcPitch;
        const std::uint32_t down = row.mix();
        std::uint8_t* out = dst + static_cast<std::ptrdiff_t>(y) * dstPitch;
        // The two source columns' mixes down this row, kept while the next output pixels fall
        // between the same columns (all of an enlarged picture's but one in each such run).
        auto downAt = [&](int x) { return mix(pixelAt(top, x), pixelAt(bottom, x), down); };
        Taps column(srcWidth, dstWidth);
        int x = 0;
        if (kVectors && srcWidth > dstWidth) {  // made smaller: output pixels seldom share columns
            const Lanes downWeight = Lanes{} + static_cast<std::uint16_t>(down);
            const Lanes downKeep = Lanes{} + static_cast<std::uint16_t>(256 - down);
            for (; x + kAtOnce <= dstWidth; x += kAtOnce) {
                int first[kAtOnce], second[kAtOnce];
                Lanes across{};
                for (int i = 0; i < kAtOnce; ++i, column.next()) {
                    first[i] = column.first(), second[i] = column.second();
                    across[2 * i] = across[2 * i + 1] = static_cast<std::uint16_t>(column.mix());
                }
                const Words left = mix(pixelsAt(top, first), pixelsAt(bottom, first), downKeep, downWeight);
                const Words right = mix(pixelsAt(top, second), pixelsAt(bottom, second), downKeep, downWeight);
                const Words pixels = mix(left, right, 256 - across, across);
                std::memcpy(out + static_cast<std::ptrdiff_t>(x) * 4, &pixels, sizeof pixels);
            }
        }
        int leftColumn = column.first();
        std::uint32_t left = downAt(leftColumn);
        std::uint32_t right = downAt(column.second());
        for (; x < dstWidth; ++x, column.next()) {
            if (column.first() != leftColumn) {
                left = column.first() == leftColumn + 1 ? right : downAt(column.first());
                right = downAt(column.second());
                leftColumn = column.first();
            }
            const std::uint32_t pixel = mix(left, right, column.mix());
            std::memcpy(out + static_cast<std::ptrdiff_t>(x) * 4, &pixel, 4);
        }
    }
}

}  // namespace host
