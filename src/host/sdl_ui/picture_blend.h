// What SDL's software renderer does when it copies an RGBA picture pixel for pixel onto 32-bit
// XRGB or ARGB pixels (a window's), done by our own integer code, four pixels at a time: the same
// pixels at a fraction of the cost.
#pragma once

#include <cstdint>

namespace host {

// The blended copy of w x h RGBA pixels (rows of inPitch bytes) onto XRGB or ARGB words (rows of
// outPitch bytes), as SDL's blend gives them: a clear pixel leaves the output as it was, a full one
// replaces it (its fourth byte full); else each colour channel becomes d + (s - d) * a / 256 and the
// fourth byte a + d * (255 - a) / 256, both rounded down.
void blendPicture(const std::uint8_t* rgba, int inPitch, int w, int h, std::uint8_t* out, int outPitch);

// The unblended copy, as SDL's: colours replaced; the fourth byte the picture's alpha in ARGB, as it
// was in XRGB (keepFourthByte).
void copyPicture(const std::uint8_t* rgba, int inPitch, int w, int h, std::uint8_t* out, int outPitch,
                 bool keepFourthByte);

}  // namespace host
