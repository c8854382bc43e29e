#include "host/sdl_ui/picture_blend.h"

#include <bit>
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

// One pixel: s an ARGB word, d the output's.
std::uint32_t blended(std::uint32_t s, std::uint32_t d) {
    const std::uint32_t a = s >> 24;
    if (a == 0) return d;
    if (a == 255) return s;
    std::uint32_t out = (a + (((d >> 24) * (255 - a)) >> 8)) << 24;
    for (int shift = 0; shift < 24; shift += 8) {
        const std::uint32_t sc = (s >> shift) & 0xffu, dc = (d >> shift) & 0xffu;
        out |= ((sc * a + dc * (256 - a)) >> 8) << shift;  // d + (s - d) * a / 256, rounded down
    }
    return out;
}

// Four pixels, as blended() does each.
Words blended(Words s, Words d) {
    const Words a = s >> 24;
    // Per byte: the colours' share of the picture and of the output; the fourth byte's is a's and
    // 255 - a's, so its result is a + d * (255 - a) / 256.
    const Lanes fourth = __builtin_convertvector(Bytes(Words{} + 0xff000000u), Lanes) & 1u;
    const Lanes alpha = __builtin_convertvector(Bytes(a * 0x01010101u), Lanes);
    const Lanes picture = __builtin_convertvector(Bytes(s), Lanes) * (1u - fourth) + (fourth << 8);
    const Lanes sum = picture * alpha + __builtin_convertvector(Bytes(d), Lanes) * (256u - alpha - fourth);
    const Words mixed = Words(__builtin_convertvector(sum >> 8, Bytes));
    const Words full = (Words)(a == 255u), clear = (Words)(a == 0u);  // all ones where true
    return (full & s) | (clear & d) | (~(full | clear) & mixed);
}

void blendRow(const std::uint8_t* in, std::uint8_t* out, int n) {
    int x = 0;
    for (; x + 4 <= n; x += 4) {
        const Words s = load(in + x * 4);
        const Words alphas = s & 0xff000000u;
        if ((alphas[0] | alphas[1] | alphas[2] | alphas[3]) == 0) continue;  // clear: nothing changes
        Words v = toArgb(s);
        if ((alphas[0] & alphas[1] & alphas[2] & alphas[3]) != 0xff000000u) v = blended(v, load(out + x * 4));
        std::memcpy(out + x * 4, &v, sizeof v);
    }
    for (; x < n; ++x) {
        std::uint32_t s = 0, d = 0;
        std::memcpy(&s, in + x * 4, 4);
        std::memcpy(&d, out + x * 4, 4);
        d = blended(toArgb(s), d);
        std::memcpy(out + x * 4, &d, 4);
    }
}

void copyRow(const std::uint8_t* in, std::uint8_t* out, int n, bool keepFourthByte) {
    const std::uint32_t kept = keepFourthByte ? 0xff000000u : 0u;
    int x = 0;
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
