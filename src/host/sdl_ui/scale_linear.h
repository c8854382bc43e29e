// Smooth scaling of RGBA pictures in integer arithmetic: the same pixels on every processor
// (SDL's own linear stretch takes SSE2 or NEON paths that round differently).
#pragma once

#include <cstdint>

namespace host {

// Writes src (srcWidth x srcHeight RGBA pixels, rows of srcPitch bytes) scaled to dstWidth x
// dstHeight into dst (rows of dstPitch bytes): each output pixel is the bilinear mix, in steps of
// 1/256 and rounded after each direction, of the four source pixels round its centre. Sizes must
// be at least 1; allocates nothing.
void scaleLinear(const std::uint8_t* src, int srcWidth, int srcHeight, int srcPitch, std::uint8_t* dst, int dstWidth,
                 int dstHeight, int dstPitch);

}  // namespace host
