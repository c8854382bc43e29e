/*
 * Fits the largest whole-pixel rectangle of the reference shape into what the insets leave of an
 * output, and centres it there.
 */
#include "host/sdl_ui/viewport.h"

#include <algorithm>
#include <cmath>

namespace host {

Viewport viewportOf(int outputWidth, int outputHeight, ScreenInsets insets) {
    Viewport v;
    v.width = std::max(outputWidth, 1);
    v.height = std::max(outputHeight, 1);
    v.insets = insets;
    const float areaWidth = std::max(1.0f, static_cast<float>(v.width) - insets.left - insets.right);
    const float areaHeight = std::max(1.0f, static_cast<float>(v.height) - insets.top - insets.bottom);
    // The tighter axis decides: 2160x1920 without insets gives min(2, 1) = 1, so a 1080x1920 frame
    // at x 540.
    const float scale = std::min(areaWidth / kReferenceWidth, areaHeight / kReferenceHeight);
    v.frame.width = std::floor(kReferenceWidth * scale);
    v.frame.height = std::floor(kReferenceHeight * scale);
    v.frame.x = std::floor(insets.left + (areaWidth - v.frame.width) / 2.0f);
    v.frame.y = std::floor(insets.top + (areaHeight - v.frame.height) / 2.0f);
    return v;
}

}  // namespace host
