/*
 * Draws the active objects by walking down from each root, a node before its children, so that
 * later ones cover earlier ones. The layout is updated first because the rectangles and the text
 * scale come from it. Along the way the walk records the quads that catch clicks, in drawing
 * order. buttonAt() searches that record from its end, so its answers describe the latest draw().
 */
#include "host/desktop/scene_renderer.h"

#include <algorithm>
#include <cmath>

#include "runtime/button.h"
#include "runtime/widgets/widgets.h"

namespace host {

namespace {

constexpr float kAxisTolerance = 0.01f;  // pixels: a rectangle this close to the axes counts as upright

struct Axes {
    float xx, xy;  // where the picture's left-to-right runs on screen
    float yx, yy;  // where its top-to-bottom runs
};

// Corners run around the picture from its own top-left, so corners 1 and 3 are the neighbours of
// corner 0 and give the two edges.
Axes axesOf(const std::array<engine::Point, 4>& q) {
    return {q[1].x - q[0].x, q[1].y - q[0].y, q[3].x - q[0].x, q[3].y - q[0].y};
}

// Upright, quarter-turned or mirrored, but not at another angle.
bool axisAligned(const Axes& a) {
    return (std::abs(a.xy) < kAxisTolerance && std::abs(a.yx) < kAxisTolerance) ||
           (std::abs(a.xx) < kAxisTolerance && std::abs(a.yy) < kAxisTolerance);
}

// Expects axes that passed axisAligned(). The first value says that the sides are swapped, the
// other two that the picture runs backwards along the screen's x and y. A clockwise quarter turn
// has xy > 0 and yx < 0, which gives {true, true, false}.
Orientation orientationOf(const Axes& a) {
    if (std::abs(a.xx) >= kAxisTolerance) return {false, a.xx < 0, a.yy < 0};
    return {true, a.yx < 0, a.xy < 0};
}

// Looks at every corner, since in a turned or mirrored quad corner 0 need not be the top-left on
// screen.
Rect bounds(const std::array<engine::Point, 4>& q) {
    float left = q[0].x, right = q[0].x, top = q[0].y, bottom = q[0].y;
    for (const auto& p : q) {
        left = std::min(left, p.x), right = std::max(right, p.x);
        top = std::min(top, p.y), bottom = std::max(bottom, p.y);
    }
    return {left, top, right - left, bottom - top};
}

// Inside the convex quad (either winding: mirrored rectangles wind the other way).
bool inside(const std::array<engine::Point, 4>& q, Point p) {
    bool anyPositive = false, anyNegative = false;
    for (int i = 0; i < 4; ++i) {
        const auto& a = q[i];
        const auto& b = q[(i + 1) % 4];
        // The sign tells on which side of the edge p lies. In a square from 0 to 10, the point (5,
        // 5) is on the same side of each edge, while (5, -1) gives -10 for the top edge and 110
        // for the bottom one, so it is outside. A zero, on an edge's line, counts for neither
        // side.
        const float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        anyPositive |= cross > 0, anyNegative |= cross < 0;
    }
    return !(anyPositive && anyNegative);
}

engine::Color darker(engine::Color c) { return {c.r * 0.7f, c.g * 0.7f, c.b * 0.7f, c.a}; }

Align alignOf(runtime::TextAlignment a) {
    switch (a) {
        case runtime::TextAlignment::Left: return Align::Left;
        case runtime::TextAlignment::Right: return Align::Right;
        case runtime::TextAlignment::Center: break;
    }
    return Align::Center;
}

}  // namespace

SceneRenderer::SceneRenderer(Canvas& canvas, RendererKind kind)
    : canvas_(canvas), kind_(kind), textures_(canvas.renderer()) {}

void SceneRenderer::draw(runtime::Runtime& runtime, engine::Handle pressedButton) {
    layout_.update(runtime);
    hits_.clear();
    runtime.world().forEachRoot([&](runtime::ObjectNode& root) {
        if (root.activeSelf() && !root.destroying()) drawObject(runtime, root, pressedButton, {});
    });
}

void SceneRenderer::drawObject(runtime::Runtime& runtime, runtime::ObjectNode& node, engine::Handle pressedButton,
                               engine::Handle buttonAbove) {
    // Children inherit the nearest button at or above them, so a click on a picture inside a
    // button reaches that button.
    if (node.getComponent<runtime::Button>()) buttonAbove = node.handle();
    if (const runtime::ScreenRect* rect = runtime::Layout::rectOf(node)) {
        const Quad& quad = rect->corners;
        // Matches the button's own node, so its image darkens while its children keep their
        // colours.
        const bool pressed = !pressedButton.empty() && pressedButton == node.handle();
        bool catchesClicks = false;
        if (const auto* image = node.getComponent<runtime::RuntimeImage>()) {
            const engine::Color tint = pressed ? darker(image->color()) : image->color();
            if (image->picture()) drawPicture(image->picture(), quad, tint);
            else drawRectangle(quad, tint);
            catchesClicks = true;
        }
        if (const auto* raw = node.getComponent<runtime::RuntimeRawImage>()) {
            drawPicture(raw->texture(), quad, engine::kWhite);
            catchesClicks = true;
        }
        if (const auto* text = node.getComponent<runtime::RuntimeText>())
            canvas_.text(text->text(), bounds(quad),
                         {.size = text->fontSize * layout_.canvasScale(),
                          .color = text->color,
                          .align = alignOf(text->alignment)});
        // Text alone catches no clicks. An image outside a button is recorded with an empty
        // handle, so it still shields the buttons it covers.
        if (catchesClicks || node.getComponent<runtime::Button>()) hits_.push_back({quad, buttonAbove});
    }
    // Runs even when this node has no rectangle, so a plain grouping object does not hide its
    // children.
    for (engine::Handle child : node.children()) {
        runtime::ObjectNode* c = runtime.world().node(child);
        if (c && c->activeSelf() && !c->destroying()) drawObject(runtime, *c, pressedButton, buttonAbove);
    }
}

void SceneRenderer::drawPicture(const std::shared_ptr<engine::Texture>& picture, const Quad& quad, engine::Color tint) {
    if (!picture) return;
    const Axes axes = axesOf(quad);
    // Positive axes rule out mirrored pictures, which are axis-aligned too but need an
    // orientation.
    const bool upright = axisAligned(axes) && axes.xx > 0 && axes.yy > 0;
    // The software renderer turns a picture while writing its texture; GL turns it when drawing.
    const bool turnWhileWriting = !upright && kind_ == RendererKind::Software && axisAligned(axes);
    if (upright || turnWhileWriting) {
        // Whole pixels: the software renderer then copies a still picture stored at that size unscaled.
        const Rect b = bounds(quad);
        // Rounds the edges, not the width, so that neighbours sharing an edge still meet. With x
        // 10.4 and width 20.3, the edges become 10 and 31 and the width 21, where rounding the
        // width would give 20.
        const Rect r{std::round(b.x), std::round(b.y), std::round(b.x + b.width) - std::round(b.x),
                     std::round(b.y + b.height) - std::round(b.y)};
        const bool software = kind_ == RendererKind::Software;
        // The target size is passed for the software renderer; otherwise both sizes are 0.
        const TextureCache::Uploaded uploaded =
            textures_.get(picture, turnWhileWriting ? orientationOf(axes) : Orientation{},
                          software ? static_cast<int>(r.width) : 0, software ? static_cast<int>(r.height) : 0);
        if (uploaded.texture && r.width > 0 && r.height > 0)
            canvas_.picture(uploaded.texture, r, tint, uploaded.opaque, &uploaded.part);
        return;
    }
    const TextureCache::Uploaded uploaded = textures_.get(picture);
    if (!uploaded.texture) return;
    // Any other angle or mirror: the picture's corners as two textured triangles.
    const SDL_FPoint corners[4] = {
        {quad[0].x, quad[0].y}, {quad[1].x, quad[1].y}, {quad[2].x, quad[2].y}, {quad[3].x, quad[3].y}};
    canvas_.quad(uploaded.texture, corners, tint);
}

void SceneRenderer::drawRectangle(const Quad& quad, engine::Color tint) {
    if (axisAligned(axesOf(quad))) {
        canvas_.fill(bounds(quad), tint);
        return;
    }
    const SDL_FPoint corners[4] = {
        {quad[0].x, quad[0].y}, {quad[1].x, quad[1].y}, {quad[2].x, quad[2].y}, {quad[3].x, quad[3].y}};
    // Without a texture the quad is filled with the plain tint.
    canvas_.quad(nullptr, corners, tint);
}

// The last quad drawn lies on top, so the search runs backwards and stops at the first hit. An
// empty handle means that nothing was hit or that the topmost hit belongs to no button.
engine::Handle SceneRenderer::buttonAt(Point p) const {
    for (auto it = hits_.rbegin(); it != hits_.rend(); ++it)
        if (inside(it->quad, p)) return it->button;
    return {};
}

}  // namespace host
