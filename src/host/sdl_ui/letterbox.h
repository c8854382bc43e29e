// The app's portrait frame inside a window of any shape: the largest rectangle of the reference
// aspect ratio (1080x1920), centred, with bars on the sides that are left over.
#pragma once

#include <optional>

#include "platform/engine/types.h"
#include "platform/engine/widgets.h"

namespace host {

using engine::kReferenceHeight;
using engine::kReferenceWidth;

struct Viewport {
    int x = 0, y = 0;           // top-left corner in output pixels
    int width = 0, height = 0;  // output pixels
    // Output pixels per reference pixel.
    float scale() const { return static_cast<float>(width) / kReferenceWidth; }
    friend bool operator==(const Viewport&, const Viewport&) = default;
};

using engine::Point;  // in output or viewport pixels

// The viewport in an output of that many pixels (at least 1x1).
Viewport letterbox(int outputWidth, int outputHeight);

// An output point as a point in the viewport (pixels from its top-left corner); nullopt in the bars.
std::optional<Point> toViewport(const Viewport& viewport, Point output);

}  // namespace host
