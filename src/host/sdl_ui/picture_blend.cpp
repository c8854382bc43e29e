#include "host/sdl_ui/picture_blend.h"

#include <bit>
#include <cstddef>
#include <cstring>

namespace host {

namespace {

// Four pixels at a time in the processor's vector registers where it has them (the vector
// extension of GCC and clang: the same integers on every processor).
using Words = std::uint32_t __attribute__((vector_size(16)));
using Bytes = std::uint8_t __attribute__((vector_size(16)));
using Lanes = std::uint16_t __attribute__((vector_size(32)));

// RGBA bytes read as a little-endian word to an ARGB word: red and blue change places.
std::uint32_t toArgb(std::uint32_t p) { return std::rotr(__builtin_bswap32(p), 8); }
Words toArgb(Words v) { return (v & 0xff00ff00u) | ((v >> 16) & 0xffu) | ((v & 0xffu) << 16); }

Words load(const std::uint8_t* from) {
    Words v;
    std::memcpy(&v, from, sizeof v);
    return v;
}

// Four pixels: s ARGB words, d the output's. Per byte of a pixel, the picture's share of the
// colours is s * a and the output's d * (256 - a); of the fourth byte 256 * a and d * (255 - a).
Words blended(Words s, Words d) {
    const Words a = s >> 24;
    Words spread = a | (a << 8);  // a in every byte of its pixel
    spread |= spread << 16;
    const Lanes picture = __builtin_convertvector(Bytes(s), Lanes),
                alpha = __builtin_convertvector(Bytes(spread), Lanes);
    constexpr Lanes kColours = {0xffff, 0xffff, 0xffff, 0, 0xffff, 0xffff, 0xffff, 0,
                                0xffff, 0xffff, 0xffff, 0, 0xffff, 0xffff, 0xffff, 0};
    constexpr Lanes kOutputShare = {256, 256, 256, 255, 256, 256, 256, 255, 256, 256, 256, 255, 256, 256, 256, 255};
    const Lanes sum = ((picture & kColours) | (~kColours & 256u)) * alpha +
                      __builtin_convertvector(Bytes(d), Lanes) * (kOutputShare - alpha);
    const Words mixed = Words(__builtin_convertvector(sum >> 8, Bytes));
    const Words full = (Words)(a == 255u), clear = (Words)(a == 0u);  // all ones where true
    return (full & s) | (clear & d) | (~(full | clear) & mixed);
}

// Four pixels of the picture onto four of the output.
void blendFour(const std::uint8_t* in, std::uint8_t* out) {
    std::uint64_t low = 0, high = 0;
    std::memcpy(&low, in, 8);
    std::memcpy(&high, in + 8, 8);
    constexpr std::uint64_t kAlphas = 0xff000000ff000000u;
    if (((low | high) & kAlphas) == 0) return;  // all clear: nothing changes
    Words v = toArgb(load(in));
    if ((low & high & kAlphas) != kAlphas) v = blended(v, load(out));
    std::memcpy(out, &v, sizeof v);
}

void blendRow(const std::uint8_t* in, std::uint8_t* out, std::ptrdiff_t n) {
    std::ptrdiff_t x = 0;
    for (; x + 4 <= n; x += 4) blendFour(in + x * 4, out + x * 4);
    if (x == n) return;
    // The last one to three pixels, as four with clear ones after them.
    std::uint8_t picture[16] = {}, output[16] = {};
    const auto bytes = static_cast<std::size_t>(n - x) * 4;
    std::memcpy(picture, in + x * 4, bytes);
    std::memcpy(output, out + x * 4, bytes);
    blendFour(picture, output);
    std::memcpy(out + x * 4, output, bytes);
}

void copyRow(const std::uint8_t* in, std::uint8_t* out, std::ptrdiff_t n, bool keepFourthByte) {
    const std::uint32_t kept = keepFourthByte ? 0xff000000u : 0u;
    std::ptrdiff_t x = 0;
    for (; x + 4 <= n; x += 4) {
        Words v = toArgb(load(in + x * 4));
        if (keepFourthByte) v = (v & ~kept) | (load(out + x * 4) & kept);
        std::memcpy(out + x * 4, &v, sizeof v);
    }
    for (; x < n; ++x) {
        std::uint32_t s = 0, d = 0;
        std::memcpy(&s, in + x * 4, 4);
        std::memcpy(&d, out + x * 4, 4);
        d = (toArgb(s) & ~kept) | (d & kept);
        std::memcpy(out + x * 4, &d, 4);
    }
}

}  // namespace

void blendPicture(const std::uint8_t* rgba, int inPitch, int w, int h, std::uint8_t* out, int outPitch) {
    for (int y = 0; y < h; ++y)
        blendRow(rgba + static_cast<std::ptrdiff_t>(y) * inPitch, out + static_cast<std::ptrdiff_t>(y) * outPitch, w);
}

void copyPicture(const std::uint8_t* rgba, int inPitch, int w, int h, std::uint8_t* out, int outPitch,
                 bool keepFourthByte) {
    for (int y = 0; y < h; ++y)
        copyRow(rgba + static_cast<std::ptrdiff_t>(y) * inPitch, out + static_cast<std::ptrdiff_t>(y) * outPitch, w,
                keepFourthByte);
}

}  // namespace host
