#include "host/sdl_ui/scene_renderer.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "runtime/button.h"
#include "runtime/widgets/widgets.h"

namespace host {

namespace {

constexpr float kAxisTolerance = 0.01f;  // pixels: a rectangle this close to the axes counts as upright

struct Axes {
    float xx, xy;  // where the picture's left-to-right runs on screen
    float yx, yy;  // where its top-to-bottom runs
};

Axes axesOf(const std::array<engine::Point, 4>& q) {
    return {q[1].x - q[0].x, q[1].y - q[0].y, q[3].x - q[0].x, q[3].y - q[0].y};
}

// Upright, quarter-turned or mirrored, but not at another angle.
bool axisAligned(const Axes& a) {
    return (std::abs(a.xy) < kAxisTolerance && std::abs(a.yx) < kAxisTolerance) ||
           (std::abs(a.xx) < kAxisTolerance && std::abs(a.yy) < kAxisTolerance);
}

Orientation orientationOf(const Axes& a) {
    if (std::abs(a.xx) >= kAxisTolerance) return {false, a.xx < 0, a.yy < 0};
    return {true, a.yx < 0, a.xy < 0};
}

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
        const float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        anyPositive |= cross > 0, anyNegative |= cross < 0;
    }
    return !(anyPositive && anyNegative);
}

// An upright rectangle to the bit: corners on the axes, left to right and top to bottom.
bool upright(const std::array<engine::Point, 4>& q) {
    return q[0].y == q[1].y && q[2].y == q[3].y && q[0].x == q[3].x && q[1].x == q[2].x && q[1].x > q[0].x &&
           q[3].y > q[0].y;
}

engine::Color darker(engine::Color c) { return {c.r * 0.7f, c.g * 0.7f, c.b * 0.7f, c.a}; }

constexpr engine::Color kShadow{0.0f, 0.0f, 0.0f, 0.35f};

// The quad grown by width pixels beyond each edge, along its own axes (mirrored ones too).
std::array<engine::Point, 4> grown(const std::array<engine::Point, 4>& q, float width) {
    if (width <= 0.0f) return q;
    auto unit = [](engine::Point from, engine::Point to) {
        const float dx = to.x - from.x, dy = to.y - from.y, length = std::sqrt(dx * dx + dy * dy);
        return length > 0.0f ? engine::Point{dx / length, dy / length} : engine::Point{};
    };
    const engine::Point x = unit(q[0], q[1]), y = unit(q[0], q[3]);
    const float xs[4] = {-1, 1, 1, -1}, ys[4] = {-1, -1, 1, 1};
    std::array<engine::Point, 4> out = q;
    for (int i = 0; i < 4; ++i) {
        out[i].x += (xs[i] * x.x + ys[i] * y.x) * width;
        out[i].y += (xs[i] * x.y + ys[i] * y.y) * width;
    }
    return out;
}

Align alignOf(runtime::TextAlignment a) {
    switch (a) {
        case runtime::TextAlignment::Left: return Align::Left;
        case runtime::TextAlignment::Right: return Align::Right;
        case runtime::TextAlignment::Center: break;
    }
    return Align::Center;
}

// What an object carries that is drawn or clicked, each the first of its class, found in one look
// at its components by their exact classes (all final) rather than a dynamic_cast apiece.
struct Widgets {
    const runtime::RectTransform* rect = nullptr;
    const runtime::RuntimeImage* image = nullptr;
    const runtime::RuntimeRawImage* raw = nullptr;
    const runtime::RuntimeText* text = nullptr;
    bool button = false;
};

template <class T>
bool keepFirst(const T*& slot, const engine::Component* c, const std::type_info& kind) {
    static_assert(std::is_final_v<T>, "an exact class stands for all of its kind only when nothing derives from it");
    if (kind != typeid(T)) return false;
    if (!slot) slot = static_cast<const T*>(c);
    return true;
}

Widgets widgetsOf(const runtime::ObjectNode& node) {
    Widgets w;
    static_assert(std::is_final_v<runtime::Button>);
    for (const engine::Component* c : node.components()) {
        const std::type_info& kind = typeid(*c);
        if (keepFirst(w.rect, c, kind) || keepFirst(w.image, c, kind) || keepFirst(w.raw, c, kind) ||
            keepFirst(w.text, c, kind))
            continue;
        w.button |= kind == typeid(runtime::Button);
    }
    return w;
}

}  // namespace

SceneRenderer::SceneRenderer(Canvas& canvas, RendererKind kind)
    : canvas_(canvas), kind_(kind), textures_(canvas.renderer()) {}

void SceneRenderer::prepare(runtime::Runtime& runtime, engine::Handle pressedButton) {
    layout_.updateOnChange(runtime);
    hits_.clear();
    items_.clear();
    runtime.world().forEachRoot([&](runtime::ObjectNode& root) {
        if (root.activeSelf() && !root.destroying()) gather(runtime, root, pressedButton, {});
    });
    covered_ = false;
    skipped_ = 0;
    if (skipHidden_)
        skipHidden(static_cast<float>(runtime.screen().width()), static_cast<float>(runtime.screen().height()));
    fetchPictures();
}

void SceneRenderer::gather(runtime::Runtime& runtime, runtime::ObjectNode& node, engine::Handle pressedButton,
                           engine::Handle buttonAbove) {
    const Widgets widgets = widgetsOf(node);
    if (widgets.button) buttonAbove = node.handle();
    if (widgets.rect) {
        const Quad& quad = widgets.rect->screenRect().corners;
        const bool pressed = !pressedButton.empty() && pressedButton == node.handle();
        bool catchesClicks = false;
        if (const auto* image = widgets.image) {
            const engine::Color tint = pressed ? darker(image->color()) : image->color();
            if (image->picture()) addPicture(image->picture(), quad, tint);
            else items_.emplace_back(Item::Kind::Rectangle, quad, tint);
            catchesClicks = true;
        }
        if (const auto* raw = widgets.raw) {
            if (raw->texture() && !raw->texture()->pixels().empty()) addFrame(*raw, quad);  // no frame round nothing
            addPicture(raw->texture(), quad, engine::kWhite);
            catchesClicks = true;
        }
        if (const auto* text = widgets.text) {
            Item& item = items_.emplace_back(Item::Kind::Text, quad, text->color, text);
            item.textDigest = std::hash<std::string_view>{}(text->text()) ^
                              (std::hash<float>{}(text->fontSize) * 31 + static_cast<std::size_t>(text->alignment));
        }
        if (catchesClicks || widgets.button) hits_.push_back({quad, buttonAbove});
    }
    for (engine::Handle child : node.children()) {
        runtime::ObjectNode* c = runtime.world().node(child);
        if (c && c->activeSelf() && !c->destroying()) gather(runtime, *c, pressedButton, buttonAbove);
    }
}

void SceneRenderer::addFrame(const runtime::RuntimeRawImage& raw, const Quad& quad) {
    const float scale = layout_.canvasScale();
    const Quad outer = grown(quad, raw.border * scale);
    if (raw.shadow > 0.0f) {
        Quad shadow = outer;
        for (auto& p : shadow) p.y += raw.shadow * scale;
        // Under an opaque border only the strip below it shows: the rest of the shadow, blended for
        // nothing, is left out. Its columns are the border's; its rows are cut at whole pixels,
        // where both renderers fill the same ones.
        const float top = shadow[0].y, bottom = shadow[2].y, borderBottom = outer[2].y;
        const auto whole = [](float y) { return y == std::round(y); };
        if (raw.border > 0.0f && sdlColor(raw.borderColor).a == 255 && upright(shadow) && whole(top) && whole(bottom) &&
            whole(borderBottom) && borderBottom > top)
            shadow[0].y = shadow[1].y = borderBottom;
        items_.emplace_back(Item::Kind::Rectangle, shadow, kShadow);
    }
    if (raw.border > 0.0f) items_.emplace_back(Item::Kind::Rectangle, outer, raw.borderColor);
}

void SceneRenderer::addPicture(const std::shared_ptr<engine::Texture>& picture, const Quad& quad, engine::Color tint) {
    if (!picture) return;
    Item item(Item::Kind::Picture, quad, tint);
    item.picture = picture;
    item.camera = dynamic_cast<const engine::CameraTexture*>(picture.get()) != nullptr;
    const Axes axes = axesOf(quad);
    const bool upright = axisAligned(axes) && axes.xx > 0 && axes.yy > 0;
    // The software renderer turns a picture while writing its texture; GL turns it when drawing.
    const bool turnWhileWriting = !upright && kind_ == RendererKind::Software && axisAligned(axes);
    if (upright || turnWhileWriting) {
        // Whole pixels, and a still picture stored at that size: it is then copied pixel for pixel
        // (the software renderer's scaled copies are slow, and so are GL's without a GPU).
        const Rect b = bounds(quad);
        item.upright = true;
        item.rect = {std::round(b.x), std::round(b.y), std::round(b.x + b.width) - std::round(b.x),
                     std::round(b.y + b.height) - std::round(b.y)};
        if (!hasPixels(*picture) || item.rect.width <= 0 || item.rect.height <= 0) return;
        item.orientation = turnWhileWriting ? orientationOf(axes) : Orientation{};
        item.uploaded.opaque = item.camera || textures_.opaque(picture);
        item.heldBack = true;  // its texture is fetched once what is hidden is known
    } else {
        // Any other angle or mirror: the picture's corners as two textured triangles.
        item.uploaded = textures_.get(picture);
        if (!item.uploaded.texture) return;
    }
    items_.push_back(std::move(item));
}

Rect SceneRenderer::opaqueArea(const Item& item) const {
    if (item.tint.a < 1.0f || item.kind == Item::Kind::Text) return {};
    if (item.kind == Item::Kind::Picture && !item.uploaded.opaque) return {};
    if (item.kind == Item::Kind::Picture && item.upright) return item.rect;  // drawn without blending, to the pixel
    if (!axisAligned(axesOf(item.quad))) return {};
    const Rect b = bounds(item.quad);  // edge pixels may be left out when it is drawn: one fewer on each side
    return {b.x + 1, b.y + 1, b.width - 2, b.height - 2};
}

namespace {

bool encloses(const Rect& outer, const Rect& inner) {
    return outer.width > 0 && outer.height > 0 && inner.x >= outer.x && inner.y >= outer.y &&
           inner.x + inner.width <= outer.x + outer.width && inner.y + inner.height <= outer.y + outer.height;
}

}  // namespace

void SceneRenderer::skipHidden(float viewportWidth, float viewportHeight) {
    // Everything is clipped to the viewport: under a picture that covers all of it nothing shows.
    const Rect viewport{0, 0, viewportWidth, viewportHeight};
    std::size_t first = 0;
    for (std::size_t i = items_.size(); i-- > 0;)
        if (encloses(opaqueArea(items_[i]), viewport)) {
            covered_ = true;
            first = i;
            break;
        }
    for (std::size_t i = 0; i < first; ++i) items_[i].hidden = true;
    // Pictures and rectangles inside a later opaque one; a text's extent is known only once set.
    for (std::size_t i = first; i < items_.size(); ++i) {
        Item& item = items_[i];
        if (item.kind == Item::Kind::Text) continue;
        const Rect b = item.kind == Item::Kind::Picture && item.upright ? item.rect : bounds(item.quad);
        const Rect footprint{b.x - 1, b.y - 1, b.width + 2, b.height + 2};
        for (std::size_t j = i + 1; j < items_.size() && !item.hidden; ++j)
            item.hidden = encloses(opaqueArea(items_[j]), footprint);
    }
    for (const Item& item : items_) skipped_ += item.hidden ? 1 : 0;
}

namespace {

bool wholePixels(const Rect& r) {
    return r.x == std::round(r.x) && r.y == std::round(r.y) && r.width == std::round(r.width) &&
           r.height == std::round(r.height);
}

}  // namespace

void SceneRenderer::fetchPictures() {
    fetched_.clear();
    for (const Item& item : items_)
        if (item.heldBack && !item.hidden) fetched_.push_back(item.picture.get());
    textures_.releaseAllBut(fetched_);
    for (std::size_t i = 0; i < items_.size(); ++i) {
        Item& item = items_[i];
        if (!item.heldBack || item.hidden) continue;
        const std::shared_ptr<engine::Texture>& picture = item.picture;
        if (!item.camera) {
            item.uploaded = textures_.get(picture, item.orientation, static_cast<int>(item.rect.width),
                                          static_cast<int>(item.rect.height), sdlColor(item.tint));
            if (!item.uploaded.texture) item.hidden = true;
            continue;
        }
        const auto [tw, th] = item.orientation.size(picture->width(), picture->height());
        // Only where the camera's picture is copied pixel for pixel does a texel fall on one pixel.
        const bool oneToOne = static_cast<float>(tw) == item.rect.width && static_cast<float>(th) == item.rect.height;
        // The software renderer's texture would hold it at the size drawn, copied pixel for pixel:
        // at any size it can be written straight into the window's pixels.
        if (camerasIntoOutput_ && canvas_.writesIntoOutput()) {
            const auto& camera = static_cast<const engine::CameraTexture&>(*picture);
            item.intoOutput = true;
            item.uploaded = {.texture = nullptr,
                             .part = {0, 0, static_cast<int>(item.rect.width), static_cast<int>(item.rect.height)},
                             .opaque = true,
                             .writes = camera.frameCount()};
            continue;
        }
        std::size_t next = i + 1;
        while (next < items_.size() && items_[next].hidden) ++next;
        // A camera shown twice (the pop-up) would be written twice, folded and not: that costs more.
        const bool shownOnce = std::none_of(items_.begin(), items_.end(), [&](const Item& other) {
            return &other != &item && !other.hidden && other.picture == picture;
        });
        Fold fold;
        if (kind_ == RendererKind::Software && skipHidden_ && shownOnce && next < items_.size()) {
            Item& over = items_[next];
            const SDL_Color c = sdlColor(over.tint);
            const Rect b = bounds(over.quad);
            if (over.kind == Item::Kind::Rectangle && c.a > 0 && c.a < 255 && axisAligned(axesOf(over.quad)) &&
                wholePixels(b) && encloses(item.rect, b) && oneToOne) {
                fold = {c,
                        {static_cast<int>(b.x - item.rect.x), static_cast<int>(b.y - item.rect.y),
                         static_cast<int>(b.width), static_cast<int>(b.height)}};
                over.hidden = true;
                ++skipped_;
            }
        }
        item.uploaded = textures_.get(picture, item.orientation, static_cast<int>(item.rect.width),
                                      static_cast<int>(item.rect.height), {255, 255, 255, 255}, fold);
        if (!item.uploaded.texture) item.hidden = true;
    }
    for (Item& item : items_)
        if (!item.intoOutput) item.picture.reset();  // those written into the window: once drawn
}

void SceneRenderer::draw() {
    for (std::size_t i = 0; i < items_.size(); ++i) {
        Item& item = items_[i];
        if (!item.hidden) drawItem(item, coveredByNext(i));
        item.picture.reset();
    }
    drawn_ = items_;  // within the capacity it has, once a frame of as many items was drawn
}

namespace {

bool operator==(const SDL_Rect& a, const SDL_Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

bool sameColour(engine::Color a, engine::Color b) {
    const SDL_Color x = sdlColor(a), y = sdlColor(b);
    return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
}

Rect unite(const Rect& a, const Rect& b) {
    if (a.width <= 0 || a.height <= 0) return b;
    if (b.width <= 0 || b.height <= 0) return a;
    const float left = std::min(a.x, b.x), top = std::min(a.y, b.y);
    return {left, top, std::max(a.x + a.width, b.x + b.width) - left, std::max(a.y + a.height, b.y + b.height) - top};
}

bool overlaps(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// A GL fill of outer but for hole (inside it, at whole pixels): the rows above and below it across
// the whole width, then its sides. GL fills the pixels whose centres lie inside each strip; none
// lies on the hole's edges, and the strips' outer edges are outer's to the bit (else it is filled
// whole), so they fill the pixels of outer the hole leaves.
void fillAround(Canvas& canvas, const Rect& outer, const Rect& hole, engine::Color color) {
    const float right = outer.x + outer.width, bottom = outer.y + outer.height;
    const float holeRight = hole.x + hole.width, holeBottom = hole.y + hole.height;
    if (holeRight + (right - holeRight) != right || holeBottom + (bottom - holeBottom) != bottom) {
        canvas.fill(outer, color);
        return;
    }
    const Rect strips[4] = {{outer.x, outer.y, outer.width, hole.y - outer.y},
                            {outer.x, holeBottom, outer.width, bottom - holeBottom},
                            {outer.x, hole.y, hole.x - outer.x, hole.height},
                            {holeRight, hole.y, right - holeRight, hole.height}};
    for (const Rect& strip : strips)
        if (strip.width > 0 && strip.height > 0) canvas.fill(strip, color);
}

}  // namespace

bool SceneRenderer::looksSame(const Item& a, const Item& b) {
    if (a.kind != b.kind || a.hidden != b.hidden || !sameColour(a.tint, b.tint)) return false;
    for (std::size_t i = 0; i < a.quad.size(); ++i)
        if (a.quad[i].x != b.quad[i].x || a.quad[i].y != b.quad[i].y) return false;
    if (a.kind == Item::Kind::Text) return a.text == b.text && a.textDigest == b.textDigest;
    if (a.kind == Item::Kind::Rectangle) return true;
    return a.upright == b.upright && a.rect.x == b.rect.x && a.rect.y == b.rect.y && a.rect.width == b.rect.width &&
           a.rect.height == b.rect.height && a.uploaded.texture == b.uploaded.texture &&
           a.uploaded.part == b.uploaded.part && a.uploaded.writes == b.uploaded.writes;
}

std::optional<Rect> SceneRenderer::area(const Item& item) {
    if (item.hidden) return Rect{};
    if (item.kind == Item::Kind::Text) return std::nullopt;  // its extent is known only once set
    if (item.kind == Item::Kind::Picture)
        if (item.upright && item.uploaded.part.w == static_cast<int>(item.rect.width) &&
            item.uploaded.part.h == static_cast<int>(item.rect.height))
            return item.rect;
    if (item.kind == Item::Kind::Rectangle && axisAligned(axesOf(item.quad))) {
        const Rect b = bounds(item.quad);
        const float left = std::floor(b.x), top = std::floor(b.y);
        return Rect{left, top, std::ceil(b.x + b.width) - left, std::ceil(b.y + b.height) - top};
    }
    return std::nullopt;  // scaled or turned while drawn: clipping may move its pixels
}

std::optional<Rect> SceneRenderer::changedArea() const {
    if (kind_ != RendererKind::Software || drawn_.size() != items_.size()) return std::nullopt;
    Rect changed;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (looksSame(items_[i], drawn_[i])) continue;
        const auto before = area(drawn_[i]), now = area(items_[i]);
        if (!before || !now) return std::nullopt;
        changed = unite(changed, unite(*before, *now));
    }
    if (changed.width <= 0 || changed.height <= 0) return Rect{};
    // Everything drawn there must come out the same when clipped (texts are copied pixel for pixel).
    for (const Item& item : items_) {
        if (item.hidden || item.kind == Item::Kind::Text) continue;
        if (area(item)) continue;
        const Rect b = bounds(item.quad);  // such an item may reach a pixel past its corners
        if (overlaps({b.x - 1, b.y - 1, b.width + 2, b.height + 2}, changed)) return std::nullopt;
    }
    return changed;
}

std::optional<Rect> SceneRenderer::coveredByNext(std::size_t index) const {
    const Item& item = items_[index];
    if (kind_ != RendererKind::Gl || !skipHidden_ || item.kind != Item::Kind::Rectangle ||
        sdlColor(item.tint).a != 255 || !axisAligned(axesOf(item.quad)))
        return std::nullopt;
    std::size_t next = index + 1;
    while (next < items_.size() && items_[next].hidden) ++next;
    if (next == items_.size()) return std::nullopt;
    const Item& over = items_[next];
    const bool copiedOpaque = over.kind == Item::Kind::Picture && over.upright && over.uploaded.opaque &&
                              sdlColor(over.tint).a == 255 &&
                              over.uploaded.part.w == static_cast<int>(over.rect.width) &&
                              over.uploaded.part.h == static_cast<int>(over.rect.height);
    if (!copiedOpaque || !encloses(bounds(item.quad), over.rect)) return std::nullopt;
    return over.rect;
}

void SceneRenderer::drawItem(const Item& item, const std::optional<Rect>& hole) {
    const Quad& quad = item.quad;
    // An upright picture drawn at its texture part's own size, with an opaque core to copy.
    const bool aroundCore = item.upright && item.uploaded.core.w > 0 && !item.uploaded.opaque &&
                            sdlColor(item.tint).a == 255 && item.uploaded.part.w == static_cast<int>(item.rect.width) &&
                            item.uploaded.part.h == static_cast<int>(item.rect.height);
    const SDL_FPoint corners[4] = {
        {quad[0].x, quad[0].y}, {quad[1].x, quad[1].y}, {quad[2].x, quad[2].y}, {quad[3].x, quad[3].y}};
    switch (item.kind) {
        case Item::Kind::Picture:
            if (item.intoOutput)
                canvas_.cameraIntoOutput(item.picture->pixels().data(), item.picture->width(), item.picture->height(),
                                         item.orientation, item.rect);
            else if (aroundCore)
                canvas_.pictureAroundCore(item.uploaded.texture, item.rect,
                                          item.uploaded.tinted ? engine::kWhite : item.tint, item.uploaded.part,
                                          item.uploaded.core);
            else if (item.upright)
                canvas_.picture(item.uploaded.texture, item.rect, item.uploaded.tinted ? engine::kWhite : item.tint,
                                item.uploaded.opaque, &item.uploaded.part);
            else canvas_.quad(item.uploaded.texture, corners, item.tint);
            break;
        case Item::Kind::Rectangle:
            if (hole) fillAround(canvas_, bounds(quad), *hole, item.tint);
            else if (axisAligned(axesOf(quad))) canvas_.fill(bounds(quad), item.tint);
            else canvas_.quad(nullptr, corners, item.tint);
            break;
        case Item::Kind::Text: canvas_.text(item.text->text(), bounds(quad), textStyle(item)); break;
    }
}

TextStyle SceneRenderer::textStyle(const Item& item) const {
    return {.size = item.text->fontSize * layout_.canvasScale(),
            .color = item.tint,
            .align = alignOf(item.text->alignment)};
}

std::optional<std::size_t> SceneRenderer::boundaryAt(const runtime::RuntimeText& label, std::string_view shown,
                                                     Point p) const {
    for (const Item& item : drawn_)
        if (item.kind == Item::Kind::Text && item.text == &label)
            return canvas_.boundaryAt(shown, bounds(item.quad), textStyle(item), p);
    return std::nullopt;
}

engine::Handle SceneRenderer::buttonAt(Point p) const {
    for (auto it = hits_.rbegin(); it != hits_.rend(); ++it)
        if (inside(it->quad, p)) return it->button;
    return {};
}

}  // namespace host
