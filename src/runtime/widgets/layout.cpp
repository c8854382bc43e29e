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

LocalRect placeInParent(const RectTransform& rect, engine::Vec3 position, float parentWidth, float parentHeight,
                        const RuntimeAspectRatioFitter* fitter) {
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
                const bool fitWidth =
                    (parentWidth / parentHeight > ratio) == (fitter->aspectMode() == AspectMode::CoverParent);
                width = fitWidth ? parentWidth : parentHeight * ratio;
                height = fitWidth ? parentWidth / ratio : parentHeight;
                pivotX = parentWidth * rect.pivot.x;  // stretched over the parent, as a fitter does
                pivotY = parentHeight * rect.pivot.y;
                break;
            }
        }
    }
    return {pivotX - width * rect.pivot.x, pivotY - height * rect.pivot.y, width, height, pivotX, pivotY};
}

// Local scale, then the z rotation (counter-clockwise on a y-down screen).
Affine scaleThenRotate(engine::Vec3 scale, float degrees) {
    const float radians = degrees * std::numbers::pi_v<float> / 180.0f;
    const float cos = std::cos(radians), sin = std::sin(radians);
    return {cos * scale.x, -sin * scale.x, sin * scale.y, cos * scale.y, 0.0f, 0.0f};
}

Affine translate(float x, float y) { return {1.0f, 0.0f, 0.0f, 1.0f, x, y}; }

RectTransform* parentRect(const engine::SceneObject& object) {
    for (engine::SceneObject* up = object.parent().get(); up; up = up->parent().get())
        if (auto* rect = up->getComponent<RectTransform>()) return rect;
    return nullptr;
}

}  // namespace

void Layout::update(const World& world, int screenWidth, int screenHeight) {
    // One counter for every Layout, so two of them (a renderer's and a test's) never share a pass.
    static std::uint64_t passes = 0;
    pass_ = ++passes;

    const float width = static_cast<float>(screenWidth), height = static_cast<float>(screenHeight);
    canvasScale_ = std::max(0.0f, std::min(width / kReferenceWidth, height / kReferenceHeight));
    const float left = (width - kReferenceWidth * canvasScale_) / 2.0f;
    const float top = (height - kReferenceHeight * canvasScale_) / 2.0f;
    canvasToScreen_ = {canvasScale_, 0.0f, 0.0f, canvasScale_, left, top};
    const float right = left + kReferenceWidth * canvasScale_, bottom = top + kReferenceHeight * canvasScale_;
    canvas_ = ScreenRect{};
    canvas_.x = left, canvas_.y = top;
    canvas_.width = right - left, canvas_.height = bottom - top;
    canvas_.pivotX = width / 2.0f, canvas_.pivotY = height / 2.0f;
    canvas_.corners = {engine::Point{left, top}, engine::Point{right, top}, engine::Point{right, bottom},
                       engine::Point{left, bottom}};

    for (engine::Handle h : world.componentOrder()) {
        const ComponentRecord* record = world.record(h);
        if (!record) continue;
        if (auto* rect = dynamic_cast<RectTransform*>(record->component.get())) place(*rect);
    }
}

void Layout::place(RectTransform& rect) {
    if (rect.pass_ == pass_) return;
    rect.pass_ = pass_;

    const engine::SceneObject& object = rect.object();
    Affine parentToScreen = canvasToScreen_;
    float parentWidth = kReferenceWidth, parentHeight = kReferenceHeight, parentScaleX = 1.0f, parentScaleY = 1.0f,
          parentDegrees = 0.0f;
    if (RectTransform* parent = parentRect(object)) {
        place(*parent);  // parents first, whatever the order of the components
        parentToScreen = parent->toScreen_;
        parentWidth = parent->width_, parentHeight = parent->height_;
        parentScaleX = parent->screen_.scaleX, parentScaleY = parent->screen_.scaleY;
        parentDegrees = parent->screen_.rotationDegrees;
    }

    const LocalRect local = placeInParent(rect, object.localPosition(), parentWidth, parentHeight,
                                          object.getComponent<RuntimeAspectRatioFitter>());
    const engine::Vec3 scale = object.localScale();
    const float degrees = object.localRotation().z;
    rect.width_ = local.width, rect.height_ = local.height;
    rect.toScreen_ = parentToScreen.then(translate(local.pivotX, local.pivotY))
                         .then(scaleThenRotate(scale, degrees))
                         .then(translate(local.left - local.pivotX, local.top - local.pivotY));

    ScreenRect& s = rect.screen_;
    const engine::Point pivot = parentToScreen.apply(local.pivotX, local.pivotY);
    s.width = local.width * canvasScale_, s.height = local.height * canvasScale_;
    s.pivotX = pivot.x, s.pivotY = pivot.y;
    s.x = pivot.x - s.width * rect.pivot.x, s.y = pivot.y - s.height * rect.pivot.y;
    s.scaleX = parentScaleX * scale.x, s.scaleY = parentScaleY * scale.y;
    s.rotationDegrees = parentDegrees + degrees;
    s.corners = {rect.toScreen_.apply(0.0f, 0.0f), rect.toScreen_.apply(local.width, 0.0f),
                 rect.toScreen_.apply(local.width, local.height), rect.toScreen_.apply(0.0f, local.height)};
}

const ScreenRect* Layout::rectOf(const engine::SceneObject& object) {
    const auto* rect = object.getComponent<RectTransform>();
    return rect ? &rect->screenRect() : nullptr;
}

}  // namespace runtime
