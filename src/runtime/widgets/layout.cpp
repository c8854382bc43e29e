/*
 * Places each RectTransform in the world and stores the result in the component itself, where
 * rectOf() reads it. update() fits the canvas into the screen less its insets, derives the
 * canvas-to-screen map and the bleed, then calls place() on each rectangle. place() recurses to
 * the parent first, because a child is built from its parent's transform and size. The pass number
 * ties this together: it marks rectangles already placed, and through the shared counter tells
 * updateOnChange() whether another Layout has overwritten them since.
 */
#include "runtime/widgets/layout.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "runtime/widgets/widgets.h"

namespace runtime {
namespace {

// A rectangle inside its parent's, in the parent's own space (reference pixels from its top-left).
struct LocalRect {
    float left, top, width, height;
    float pivotX, pivotY;  // where the pivot sits
};

// bleed: the whole screen in the parent's space when the parent spans the canvas, else nullptr.
// A cover fitter there covers the screen, so a background also fills what lies beside the canvas.
LocalRect placeInParent(const RectTransform& rect, engine::Vec3 position, float parentWidth, float parentHeight,
                        const RuntimeAspectRatioFitter* fitter, const Extent* bleed) {
    // Anchors mark out a span of the parent and size is added to it. With a parent 1000 wide,
    // anchors 0 and 1, size -40, pivot 0.5 and no offset, the width is 960, the pivot sits at 500
    // and the left edge at 20.
    const float anchorLeft = parentWidth * rect.anchorMin.x, anchorRight = parentWidth * rect.anchorMax.x;
    const float anchorTop = parentHeight * rect.anchorMin.y, anchorBottom = parentHeight * rect.anchorMax.y;
    float width = anchorRight - anchorLeft + rect.size.x;
    float height = anchorBottom - anchorTop + rect.size.y;
    float pivotX = anchorLeft + (anchorRight - anchorLeft) * rect.pivot.x + position.x;
    float pivotY = anchorTop + (anchorBottom - anchorTop) * rect.pivot.y + position.y;

    const float ratio = fitter ? fitter->usableRatio() : NAN;
    if (!std::isnan(ratio)) {  // NaN: no usable ratio was ever given, so the rectangle stays as authored
        using engine::AspectMode;
        switch (fitter->aspectMode()) {
            case AspectMode::None: break;
            case AspectMode::WidthSetsHeight: height = width / ratio; break;
            case AspectMode::HeightSetsWidth: width = height * ratio; break;
            case AspectMode::FitInsideParent:
            case AspectMode::CoverParent: {
                const bool cover = fitter->aspectMode() == AspectMode::CoverParent;
                // From here on anchors, size and local position no longer count: the result
                // depends only on the area, the ratio and the pivot.
                const Extent area = cover && bleed ? *bleed : Extent{0.0f, 0.0f, parentWidth, parentHeight};
                // Ratio is width over height. For an area of 1080 x 1920 (0.5625) and ratio 1,
                // covering takes the height and gives 1920 x 1920, while fitting inside takes the
                // width and gives 1080 x 1080. The comparison with cover flips the choice between
                // the two modes.
                const bool fitWidth = (area.width / area.height > ratio) == cover;
                width = fitWidth ? area.width : area.height * ratio;
                height = fitWidth ? area.width / ratio : area.height;
                pivotX = area.left + area.width * rect.pivot.x;  // stretched over the area, as a fitter does
                pivotY = area.top + area.height * rect.pivot.y;
                break;
            }
        }
    }
    // The corner is worked back from the pivot, so a size changed by the fitter grows or shrinks
    // about the pivot and not from the top-left.
    return {pivotX - width * rect.pivot.x, pivotY - height * rect.pivot.y, width, height, pivotX, pivotY};
}

// Local scale, then the z rotation (counter-clockwise on a y-down screen).
Affine scaleThenRotate(engine::Vec3 scale, float degrees) {
    const float radians = degrees * std::numbers::pi_v<float> / 180.0f;
    const float cos = std::cos(radians), sin = std::sin(radians);
    // The minus sits in the y part of the x axis because y points down: at 90 degrees the point
    // (1, 0) goes to (0, -1), which is up on the screen.
    return {cos * scale.x, -sin * scale.x, sin * scale.y, cos * scale.y, 0.0f, 0.0f};
}

Affine translate(float x, float y) { return {1.0f, 0.0f, 0.0f, 1.0f, x, y}; }

// Spans its parent exactly: stretched between the parent's corners, not moved, scaled, turned or fitted.
bool spansParent(const RectTransform& rect, const engine::SceneObject& object, const RuntimeAspectRatioFitter* fitter) {
    // The pivot is not compared, since with full anchors and no size, offset, scale or turn it
    // does not move the rectangle. A fitter without a usable ratio counts as none, matching
    // placeInParent(), which then leaves the rectangle alone.
    const engine::Vec3 position = object.localPosition(), scale = object.localScale();
    return rect.anchorMin.x == 0.0f && rect.anchorMin.y == 0.0f && rect.anchorMax.x == 1.0f &&
           rect.anchorMax.y == 1.0f && rect.size.x == 0.0f && rect.size.y == 0.0f && position.x == 0.0f &&
           position.y == 0.0f && scale.x == 1.0f && scale.y == 1.0f && object.localRotation().z == 0.0f &&
           (!fitter || fitter->aspectMode() == engine::AspectMode::None || std::isnan(fitter->usableRatio()));
}

// Ancestors without a RectTransform are skipped, so their own position, scale and rotation have no
// effect on the widgets below them.
RectTransform* parentRect(const engine::SceneObject& object) {
    for (engine::SceneObject* up = object.parent().get(); up; up = up->parent().get())
        if (auto* rect = up->getComponent<RectTransform>()) return rect;
    return nullptr;
}

// The passes of every Layout counted, so two of them (a renderer's and a test's) never share a
// pass, and one knows whether another placed the widgets after it.
std::uint64_t passes = 0;

}  // namespace

float Layout::referenceHeightFor(float width, float height) {
    // Written as negated comparisons so that NaN also takes the fallback, as does an area that the
    // insets use up entirely.
    if (!(width > 0.0f) || !(height > 0.0f)) return kReferenceHeight;
    // An area of 1080 x 2340 gives 2340. A landscape 1920 x 1080 would give 607.5 and is raised to
    // 1440.
    return std::clamp(kReferenceWidth * height / width, kMinReferenceHeight, kMaxReferenceHeight);
}

void Layout::update(const World& world, int screenWidth, int screenHeight, ScreenInsets insets) {
    // A new number makes each rectangle's stored pass stale, so place() computes it again.
    pass_ = ++passes;
    screenWidth_ = screenWidth, screenHeight_ = screenHeight;
    insets_ = insets;
    sceneChanges_ = world.sceneChanges();

    const float width = static_cast<float>(screenWidth), height = static_cast<float>(screenHeight);
    // The canvas keeps out of the insets; a cover fitter's bleed still reaches the screen's edges.
    const float areaWidth = std::max(0.0f, width - insets.left - insets.right);
    const float areaHeight = std::max(0.0f, height - insets.top - insets.bottom);
    referenceHeight_ = referenceHeightFor(areaWidth, areaHeight);
    // The smaller ratio keeps the whole canvas inside the area. For 1920 x 1080 without insets the
    // reference height is 1440, the scale min(1.78, 0.75) = 0.75, and the canvas 810 pixels wide
    // with its left edge at 555.
    canvasScale_ = std::max(0.0f, std::min(areaWidth / kReferenceWidth, areaHeight / referenceHeight_));
    const float left = insets.left + (areaWidth - kReferenceWidth * canvasScale_) / 2.0f;
    const float top = insets.top + (areaHeight - referenceHeight_ * canvasScale_) / 2.0f;
    canvasToScreen_ = {canvasScale_, 0.0f, 0.0f, canvasScale_, left, top};
    const float right = left + kReferenceWidth * canvasScale_, bottom = top + referenceHeight_ * canvasScale_;
    canvas_ = ScreenRect{};
    canvas_.x = left, canvas_.y = top;
    canvas_.width = right - left, canvas_.height = bottom - top;
    canvas_.pivotX = (left + right) / 2.0f, canvas_.pivotY = (top + bottom) / 2.0f;
    canvas_.corners = {engine::Point{left, top}, engine::Point{right, top}, engine::Point{right, bottom},
                       engine::Point{left, bottom}};
    // The screen seen from the canvas's top-left, in reference pixels. In the 1920 x 1080 case
    // left is -555 / 0.75 = -740 and width 2560. With a scale of 0 the division is impossible, so
    // the canvas itself stands in.
    bleed_ = canvasScale_ > 0.0f
                 ? Extent{-left / canvasScale_, -top / canvasScale_, width / canvasScale_, height / canvasScale_}
                 : Extent{0.0f, 0.0f, kReferenceWidth, referenceHeight_};

    for (engine::Handle h : world.componentOrder()) {
        const ComponentRecord* record = world.record(h);
        if (!record) continue;
        if (auto* rect = dynamic_cast<RectTransform*>(record->component.get())) place(*rect);
    }
}

void Layout::updateOnChange(Runtime& runtime) {
    const int width = runtime.screen().width(), height = runtime.screen().height();
    // Before the first update both counters may be 0 and so equal; the test for 0 forces that
    // first layout.
    if (pass_ != 0 && pass_ == passes && runtime.sceneChanges() == sceneChanges_ && width == screenWidth_ &&
        height == screenHeight_ && runtime.screenInsets() == insets_)
        return;
    update(runtime);
}

void Layout::place(RectTransform& rect) {
    // A parent may already have been placed through one of its children, so each rectangle is
    // computed once per pass.
    if (rect.pass_ == pass_) return;
    rect.pass_ = pass_;

    const engine::SceneObject& object = rect.object();
    // These defaults describe the canvas as parent, for a widget with no RectTransform above it.
    Affine parentToScreen = canvasToScreen_;
    float parentWidth = kReferenceWidth, parentHeight = referenceHeight_, parentScaleX = 1.0f, parentScaleY = 1.0f,
          parentDegrees = 0.0f;
    bool parentSpansCanvas = true;
    if (RectTransform* parent = parentRect(object)) {
        place(*parent);  // parents first, whatever the order of the components
        parentToScreen = parent->toScreen_;
        parentWidth = parent->width_, parentHeight = parent->height_;
        parentScaleX = parent->screen_.scaleX, parentScaleY = parent->screen_.scaleY;
        parentDegrees = parent->screen_.rotationDegrees;
        parentSpansCanvas = parent->spansCanvas_;
    }

    const auto* fitter = object.getComponent<RuntimeAspectRatioFitter>();
    const LocalRect local = placeInParent(rect, object.localPosition(), parentWidth, parentHeight, fitter,
                                          parentSpansCanvas ? &bleed_ : nullptr);
    // Spanning must hold along the whole chain of parents: one inset or fitted ancestor ends it,
    // and cover fitters below are then confined to their parent.
    rect.spansCanvas_ = parentSpansCanvas && spansParent(rect, object, fitter);
    const engine::Vec3 scale = object.localScale();
    const float degrees = object.localRotation().z;
    rect.width_ = local.width, rect.height_ = local.height;
    // Read from the last step to the first: shift the pivot to the origin, scale and turn, move
    // the pivot to its place in the parent, then apply the parent's map. For a width of 100, pivot
    // 0.5 at 300 and scale 2, the own left edge 0 goes to -50, -100 and then 200.
    rect.toScreen_ = parentToScreen.then(translate(local.pivotX, local.pivotY))
                         .then(scaleThenRotate(scale, degrees))
                         .then(translate(local.left - local.pivotX, local.top - local.pivotY));

    ScreenRect& s = rect.screen_;
    const engine::Point pivot = parentToScreen.apply(local.pivotX, local.pivotY);
    // Only the canvas scale enters the size here; the object's and its ancestors' scales stay
    // apart in scaleX and scaleY, so a drawer that applies those must not find them in the width
    // as well.
    s.width = local.width * canvasScale_, s.height = local.height * canvasScale_;
    s.pivotX = pivot.x, s.pivotY = pivot.y;
    s.x = pivot.x - s.width * rect.pivot.x, s.y = pivot.y - s.height * rect.pivot.y;
    s.scaleX = parentScaleX * scale.x, s.scaleY = parentScaleY * scale.y;
    s.rotationDegrees = parentDegrees + degrees;
    s.corners = {rect.toScreen_.apply(0.0f, 0.0f), rect.toScreen_.apply(local.width, 0.0f),
                 rect.toScreen_.apply(local.width, local.height), rect.toScreen_.apply(0.0f, local.height)};
}

// The pointer leads into the component, so it is valid only as long as that component, and the
// next pass changes what it shows.
const ScreenRect* Layout::rectOf(const engine::SceneObject& object) {
    const auto* rect = object.getComponent<RectTransform>();
    return rect ? &rect->screenRect() : nullptr;
}

}  // namespace runtime
