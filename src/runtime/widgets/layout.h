// The layout pass: screen-pixel rectangles for every RectTransform, from the 1080x1920 reference
// screen scaled to fit the real one and centred (letterbox bars outside the canvas).
//
// A renderer and the tests read the same rectangles:
//
//   runtime::Layout layout;
//   runtime.step();
//   layout.update(runtime);                           // after the frame, before drawing
//   for each object, in hierarchy order:
//       if (const runtime::ScreenRect* r = runtime::Layout::rectOf(object)) draw(*r, ...);
//
// update() allocates nothing, so it may run every frame.
#pragma once

#include "platform/engine/scene_object.h"
#include "platform/engine/widgets.h"
#include "runtime/runtime.h"
#include "runtime/widgets/rect_transform.h"
#include "runtime/world.h"

namespace runtime {

class Layout {
public:
    static constexpr float kReferenceWidth = engine::kReferenceWidth;  // as floats, for the sums
    static constexpr float kReferenceHeight = engine::kReferenceHeight;

    // Lays out every RectTransform in the world for a screen of that size in pixels.
    void update(const World& world, int screenWidth, int screenHeight);
    void update(Runtime& runtime) { update(runtime.world(), runtime.screen().width(), runtime.screen().height()); }

    // The reference screen as shown.
    const ScreenRect& canvas() const { return canvas_; }
    // Screen pixels per reference pixel (for font sizes, say).
    float canvasScale() const { return canvasScale_; }

    // The rectangle of the object's RectTransform as last laid out, or nullptr without one.
    static const ScreenRect* rectOf(const engine::SceneObject& object);

private:
    void place(RectTransform& rect);

    ScreenRect canvas_;
    Affine canvasToScreen_;
    float canvasScale_ = 1.0f;
    std::uint64_t pass_ = 0;
};

}  // namespace runtime
