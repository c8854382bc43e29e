// A widget's rectangle, and where the layout put it on the screen.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/engine/class_info.h"
#include "platform/engine/component.h"

namespace runtime {

// A laid-out rectangle in screen pixels, x to the right, y down.
struct ScreenRect {
    float x = 0.0f, y = 0.0f;            // top-left corner before scale and rotation
    float width = 0.0f, height = 0.0f;   // before scale
    float pivotX = 0.0f, pivotY = 0.0f;  // the point that scale and rotation turn about
    float scaleX = 1.0f, scaleY = 1.0f;  // local scales of the object and its ancestors multiplied; below 0 flips
    float rotationDegrees = 0.0f;        // z rotations of the object and its ancestors summed; counter-clockwise
    // The picture's top-left, top-right, bottom-right and bottom-left corners after scale and
    // rotation; exact also under a rotated, unevenly scaled parent, where the fields above are not.
    std::array<engine::Point, 4> corners{};
};

// An area in reference pixels: its top-left corner and size.
struct Extent {
    float left = 0.0f, top = 0.0f, width = 0.0f, height = 0.0f;
};

// Maps p to (a p.x + c p.y + tx, b p.x + d p.y + ty).
struct Affine {
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f, tx = 0.0f, ty = 0.0f;

    engine::Point apply(float x, float y) const { return {a * x + c * y + tx, b * x + d * y + ty}; }
    // This after inner: inner applies first.
    Affine then(const Affine& in) const {
        const engine::Point origin = apply(in.tx, in.ty);
        return {a * in.a + c * in.b, b * in.a + d * in.b, a * in.c + c * in.d, b * in.c + d * in.d, origin.x, origin.y};
    }
};

// The rectangle of a widget inside its parent's: the nearest ancestor with a RectTransform,
// else the canvas (the reference screen: 1080 wide, its height following the screen's shape). Lengths in reference
// pixels; fractions count from the parent's top-left, y down. Settings (z unused in each):
//   "anchorMin", "anchorMax"  fractions of the parent's width and height; (0.5, 0.5)
//   "pivot"                   fractions of the own rectangle; (0.5, 0.5)
//   "size"                    added to the span between the anchors; (100, 100); x and y within
//                             -kMaxSize..kMaxSize, since a picture's memory follows its drawn size
// The object's local position (x, y) moves the pivot away from its anchor point. Its local
// scale (x, y) and z rotation (degrees, counter-clockwise on screen) turn the rectangle and its
// children about the pivot. An aspect-ratio fitter on the object overrides the size.
class RectTransform final : public engine::Component {
public:
    engine::Vec3 anchorMin{0.5f, 0.5f, 0.0f};
    engine::Vec3 anchorMax{0.5f, 0.5f, 0.0f};
    engine::Vec3 pivot{0.5f, 0.5f, 0.0f};
    engine::Vec3 size{100.0f, 100.0f, 0.0f};

    // Reference pixels: seven reference screens across, past what any screen shows.
    static constexpr float kMaxSize = 7680.0f;

    static void describe(engine::ClassBuilder<RectTransform>& c) {
        c.setting("anchorMin", &RectTransform::anchorMin);
        c.setting("anchorMax", &RectTransform::anchorMax);
        c.setting("pivot", &RectTransform::pivot);
        c.setting("size", &RectTransform::size, refuseSize);
    }
    // Empty for a size within the limit, else why not.
    static std::string refuseSize(const engine::Vec3& size);

    // Where the last Layout::update put it.
    const ScreenRect& screenRect() const { return screen_; }

private:
    friend class Layout;
    ScreenRect screen_;
    Affine toScreen_;                     // own space (reference pixels from the own top-left) to screen
    float width_ = 0.0f, height_ = 0.0f;  // laid out, reference pixels
    std::uint64_t pass_ = 0;              // the layout pass that placed it last
    bool spansCanvas_ = false;            // exactly over the canvas: its cover fitters reach the screen's edges
};

}  // namespace runtime
