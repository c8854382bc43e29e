// Where the app draws in an output of any shape: over all of it (the layout fills a portrait
// phone and puts backgrounds beside the canvas elsewhere), and where the overlays go: the
// largest rectangle of the 1080x1920 reference shape inside the insets, centred.
#pragma once

#include "platform/engine/types.h"
#include "platform/engine/widgets.h"
#include "runtime/screen_insets.h"

namespace host {

using engine::kReferenceHeight;
using engine::kReferenceWidth;
using engine::Rect;
using runtime::ScreenInsets;

struct Viewport {
    int width = 0, height = 0;  // the output, pixels
    ScreenInsets insets;        // what a phone's notch and home bar take from each edge, output pixels
    Rect frame;                 // the overlays' frame, output pixels
    // Output pixels per reference pixel in the overlays' frame.
    float scale() const { return frame.width / kReferenceWidth; }
    friend bool operator==(const Viewport&, const Viewport&) = default;
};

using engine::Point;  // in output pixels

// The viewport of an output of that many pixels (at least 1x1), with the insets' edges kept clear.
Viewport viewportOf(int outputWidth, int outputHeight, ScreenInsets insets = {});

}  // namespace host
