/*
 * Fits the reference frame into an output with integer arithmetic, and maps output points back
 * into it by subtracting its corner.
 */
#include "host/sdl_ui/letterbox.h"

#include <algorithm>

namespace host {

Viewport letterbox(int outputWidth, int outputHeight) {
    outputWidth = std::max(outputWidth, 1);
    outputHeight = std::max(outputHeight, 1);
    Viewport v;
    // Integer cross-multiplication: which side limits the frame, without rounding drift.
    if (static_cast<long long>(outputWidth) * kReferenceHeight <=
        static_cast<long long>(outputHeight) * kReferenceWidth) {
        v.width = outputWidth;
        v.height =
            std::max(1, static_cast<int>(static_cast<long long>(outputWidth) * kReferenceHeight / kReferenceWidth));
    } else {
        // A 1920x1080 output lands here: height 1080, width 1080 * 1080 / 1920 = 607 rounded down,
        // and x = 1313 / 2 = 656, which leaves the odd pixel to the right bar.
        v.height = outputHeight;
        v.width =
            std::max(1, static_cast<int>(static_cast<long long>(outputHeight) * kReferenceWidth / kReferenceHeight));
    }
    v.x = (outputWidth - v.width) / 2;
    v.y = (outputHeight - v.height) / 2;
    return v;
}

std::optional<Point> toViewport(const Viewport& viewport, Point output) {
    const Point p{output.x - static_cast<float>(viewport.x), output.y - static_cast<float>(viewport.y)};
    // The right and bottom edges are outside: with width 607, x = 607 is already in the bar.
    if (p.x < 0.0f || p.y < 0.0f || p.x >= static_cast<float>(viewport.width) ||
        p.y >= static_cast<float>(viewport.height))
        return std::nullopt;
    return p;
}

}  // namespace host
