// The layout pass: screen-pixel rectangles for every RectTransform. The canvas (the reference
// screen) is 1080 wide and as tall as the screen's shape asks, from 1440 (3:4) to 2640 (9:22),
// scaled to fit inside the screen's insets and centred: a portrait phone is filled edge to edge,
// a landscape screen shows the 3:4 canvas at full height. A cover fitter whose parent spans the
// canvas covers the whole screen, so backgrounds leave no bars beside the canvas.
//
// A renderer and the tests read the same rectangles:
//
//   runtime::Layout layout;
//   runtime.step();
//   layout.update(runtime);                           // after the frame, before drawing
//   for each object, in hierarchy order:
//       if (const runtime::ScreenRect* r = runtime::Layout::rectOf(object)) draw(*r, ...);
//
// update() allocates nothing, so it may run every frame; updateOnChange() skips the passes that
// would place nothing anew.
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
    static constexpr float kMinReferenceHeight = 1440.0f;  // 3:4
    static constexpr float kMaxReferenceHeight = 2640.0f;  // 9:22

    // The canvas's height in reference pixels for an area of that size (any unit).
    static float referenceHeightFor(float width, float height);

    // Lays out every RectTransform in the world for a screen of that size in pixels, the canvas
    // kept out of the insets (pixels).
    void update(const World& world, int screenWidth, int screenHeight, ScreenInsets insets = {});
    void update(Runtime& runtime) {
        update(runtime.world(), runtime.screen().width(), runtime.screen().height(), runtime.screenInsets());
    }
    // Like update(runtime), but lays nothing out when no Layout has placed the widgets since this
    // one last did, and the scene's objects and places (Runtime::sceneChanges), the screen and its
    // insets are what they were then: the rectangles would come out the same. A renderer calls it
    // every frame; a camera's new frame moves nothing.
    void updateOnChange(Runtime& runtime);

    // The canvas as shown, in screen pixels.
    const ScreenRect& canvas() const { return canvas_; }
    // The canvas's height in reference pixels (its width is kReferenceWidth).
    float referenceHeight() const { return referenceHeight_; }
    // Screen pixels per reference pixel (for font sizes, say).
    float canvasScale() const { return canvasScale_; }

    // The rectangle of the object's RectTransform as last laid out, or nullptr without one.
    static const ScreenRect* rectOf(const engine::SceneObject& object);

private:
    void place(RectTransform& rect);

    ScreenRect canvas_;
    Affine canvasToScreen_;
    float canvasScale_ = 1.0f;
    float referenceHeight_ = kReferenceHeight;
    Extent bleed_;  // the whole screen in the canvas's reference pixels
    std::uint64_t pass_ = 0;
    // What the last pass laid out for (updateOnChange).
    std::uint64_t sceneChanges_ = 0;
    int screenWidth_ = 0, screenHeight_ = 0;
    ScreenInsets insets_;
};

}  // namespace runtime
