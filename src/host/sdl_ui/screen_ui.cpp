/*
 * Decides when a frame must be drawn, draws the scene and then the overlays, and routes pointer,
 * key and text input to one of them. draw() stores a snapshot in drawn_ that needsDraw() compares
 * with the present state, and the viewport it keeps also maps later pointer positions into overlay
 * coordinates. A press records its target, and the release resolves the target afresh before
 * acting on it. endFrame() belongs after each draw(), as it closes the canvas frame that draw()
 * opened.
 */
#include "host/sdl_ui/screen_ui.h"

#include <algorithm>

#include "runtime/button.h"

namespace host {

namespace {

constexpr engine::Color kBackground{0.0f, 0.0f, 0.0f, 1.0f};

}  // namespace

// Runtime and canvas are held by reference, so both must outlive this object; the scene renderer
// draws on the same canvas as the overlays.
ScreenUi::ScreenUi(runtime::Runtime& runtime, Canvas& canvas, RendererKind kind)
    : runtime_(runtime), canvas_(canvas), scene_(canvas, kind) {}

bool ScreenUi::needsDraw(const Viewport& viewport) const {
    // The size test comes last but must precede the loop below, which indexes looks by overlay
    // position.
    if (!drawn_.any || redrawAsked_ || !(viewport == drawn_.viewport) || runtime_.visibleChanges() != drawn_.changes ||
        presses_ != drawn_.presses || drawn_.looks.size() != overlays_.size())
        return true;
    for (std::size_t i = 0; i < overlays_.size(); ++i)
        if (overlays_[i]->look() != drawn_.looks[i]) return true;
    return false;
}

void ScreenUi::draw(const Viewport& viewport) {
    // Only the scene changed, and the overlays drew nothing last time: maybe a part will do.
    bool onlyScene = drawn_.any && !redrawAsked_ && viewport == drawn_.viewport && presses_ == drawn_.presses &&
                     drawn_.looks.size() == overlays_.size() && !overlaysDrew_;
    for (std::size_t i = 0; onlyScene && i < overlays_.size(); ++i) onlyScene = overlays_[i]->look() == drawn_.looks[i];
    redrawAsked_ = false;
    drawn_.any = true;
    drawn_.viewport = viewport;
    drawn_.presses = presses_;
    drawn_.changes = runtime_.visibleChanges();
    drawn_.looks.resize(overlays_.size());
    for (std::size_t i = 0; i < overlays_.size(); ++i) drawn_.looks[i] = overlays_[i]->look();
    viewport_ = viewport;
    scene_.prepare(runtime_, pressedButton_);
    std::optional<Rect> part = onlyScene ? scene_.changedArea() : std::nullopt;
    // Clamped to the output: in a viewport 800 wide, a part at x -10 of width 50 becomes x 0,
    // width 40. One wholly outside becomes empty and counts as no change.
    if (part) {  // within the viewport
        const Rect whole{0, 0, static_cast<float>(viewport.width), static_cast<float>(viewport.height)};
        const float left = std::max(part->x, 0.0f), top = std::max(part->y, 0.0f);
        const float right = std::min(part->x + part->width, whole.width),
                    bottom = std::min(part->y + part->height, whole.height);
        part = right > left && bottom > top ? Rect{left, top, right - left, bottom - top} : Rect{};
    }
    drawnArea_.reset();
    if (part && (part->width <= 0 || part->height <= 0)) {
        // Empty but set, which endFrame() tells apart from nullopt, a full draw. overlaysDrew_ may
        // stay as it is: a part is only asked for when it was false.
        drawnArea_ = SDL_Rect{};  // nothing looks different
        return;
    }
    if (part) {
        canvas_.beginArea(viewport, kBackground, scene_.coversViewport(), *part);
        drawnArea_ = SDL_Rect{static_cast<int>(part->x), static_cast<int>(part->y), static_cast<int>(part->width),
                              static_cast<int>(part->height)};
    } else {
        canvas_.begin(viewport, kBackground, scene_.coversViewport());
    }
    scene_.draw();
    const std::uint64_t before = canvas_.drawCalls();
    for (Overlay* overlay : overlays_) overlay->draw(canvas_, overlay == pressedOverlay_ ? pressedIndex_ : -1);
    // The counter's growth shows whether any overlay drew, whatever its look says.
    overlaysDrew_ = canvas_.drawCalls() != before;
}

void ScreenUi::endFrame() {
    const bool drewNothing = drawnArea_ && drawnArea_->w == 0;
    // The canvas was begun only if draw() got past its early return, so end() is skipped to match.
    if (!drewNothing) canvas_.end();  // else the texts of the frame shown are kept
    scene_.endFrame();
}

Overlay* ScreenUi::topOverlay() const {
    for (auto it = overlays_.rbegin(); it != overlays_.rend(); ++it)
        if ((*it)->modal()) return *it;
    return nullptr;
}

int ScreenUi::overlayButtonAt(const Overlay& overlay, Point p) const {
    const float unit = canvas_.unit();
    const Rect& frame = viewport_.frame;
    // Output pixels to the overlay's own units: with the frame at x 100 and a unit of 2, a point
    // at x 300 becomes 100.
    const Point reference{(p.x - frame.x) / unit, (p.y - frame.y) / unit};
    const auto buttons = overlay.buttons();
    for (std::size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i].rect.contains(reference)) return static_cast<int>(i);
    return -1;
}

Overlay* ScreenUi::overlayFor(Point p, int& index) const {
    // A modal overlay is returned even with index -1, so a click beside its buttons goes no
    // further.
    if (Overlay* overlay = topOverlay()) {
        index = overlayButtonAt(*overlay, p);
        return overlay;
    }
    for (auto it = overlays_.rbegin(); it != overlays_.rend(); ++it) {
        if (!(*it)->clickable()) continue;
        index = overlayButtonAt(**it, p);
        if (index >= 0) return *it;
    }
    index = -1;
    return nullptr;
}

void ScreenUi::pointerDown(Point output) {
    // Counted even when nothing is hit, so needsDraw() turns true after any press or release.
    ++presses_;
    pressedOverlay_ = overlayFor(output, pressedIndex_);
    // At most one of the two targets is held: an overlay's claim leaves the scene handle empty.
    pressedButton_ = pressedOverlay_ ? engine::Handle{} : scene_.buttonAt(output);
}

void ScreenUi::pointerUp(Point output) {
    ++presses_;
    // The held state is cleared before any action runs, so a second release without a press finds
    // no target and does nothing.
    Overlay* overlay = std::exchange(pressedOverlay_, nullptr);
    const int index = std::exchange(pressedIndex_, -1);
    const engine::Handle button = std::exchange(pressedButton_, {});
    int releasedIndex = -1;
    Overlay* released = overlayFor(output, releasedIndex);
    if (overlay) {
        // The overlay may have gone meanwhile; a release on the same button of the same one counts.
        if (index >= 0 && overlay == released && releasedIndex == index) overlay->activate(index);
        return;
    }
    // An overlay that now claims the point cancels a press begun on the scene.
    if (button.empty() || released || scene_.buttonAt(output) != button) return;
    // Looked up by handle again, since the object may have gone between press and release.
    engine::SceneObject* object = runtime_.world().node(button);
    auto* b = object ? object->getComponent<runtime::Button>() : nullptr;
    if (!b) return;
    runtime::TextInput& input = runtime_.textInput();
    const runtime::RuntimeTextField* before = input.focused();
    // Read before press(), which can move the focus or the caret.
    const std::size_t caretBefore = before ? before->caret() : 0;
    b->press(runtime_);
    if (runtime::RuntimeTextField* field = input.focused())
        placeCaret(*field, button, output, field == before ? std::optional(caretBefore) : std::nullopt);
}

void ScreenUi::placeCaret(runtime::RuntimeTextField& field, engine::Handle pressed, Point output,
                          std::optional<std::size_t> caretShown) {
    const runtime::RuntimeText* label = field.labelText();
    if (!label || field.text().empty()) return;
    // Only a tap on the field's own box: its label, or an object the label is inside.
    engine::Handle at = label->object().handle();
    // Climbs from the label through its parents; reaching the root without meeting the pressed
    // object leaves the handle empty.
    while (!at.empty() && at != pressed) {
        const runtime::ObjectNode* node = runtime_.world().node(at);
        at = node ? node->parent().handle() : engine::Handle{};
    }
    if (at.empty()) return;
    // The tap fell on the text as the last frame showed it: with the caret's mark when focused.
    const std::string& text = field.text();
    // With text "hello" and the caret at 2, this is "he", the mark, then "llo".
    std::string shown = caretShown ? text.substr(0, *caretShown)
                                         .append(runtime::RuntimeTextField::kCaretMark)
                                         .append(text, *caretShown, std::string::npos)
                                   : text;
    std::optional<std::size_t> boundary = scene_.boundaryAt(*label, shown, output);
    if (!boundary) return;
    // The mark is one character: a boundary after it is one mark further on in the text.
    if (caretShown && *boundary > *caretShown) *boundary -= runtime::RuntimeTextField::kCaretMark.size();
    field.placeCaret(*boundary);
}

bool ScreenUi::pointerEvent(const SDL_Event& e, float pixelsPerPoint, int outputWidth, int outputHeight) {
    Point p;
    if (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP) {
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
        // Mouse positions are scaled to output pixels: x 100 at 2 pixels per point is 200.
        p = {static_cast<float>(e.button.x) * pixelsPerPoint, static_cast<float>(e.button.y) * pixelsPerPoint};
    } else if (e.type == SDL_FINGERDOWN || e.type == SDL_FINGERUP) {
        p = {e.tfinger.x * static_cast<float>(outputWidth), e.tfinger.y * static_cast<float>(outputHeight)};
    } else {
        return false;
    }
    if (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_FINGERDOWN) pointerDown(p);
    else pointerUp(p);
    return true;
}

bool ScreenUi::windowEvent(const SDL_Event& e) {
    if (e.type != SDL_WINDOWEVENT) return false;
    switch (e.window.event) {
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESTORED: redraw(); return true;
        default: return false;
    }
}

bool ScreenUi::key(Key key) {
    Overlay* overlay = topOverlay();
    switch (key) {
        // Under a modal overlay editing keys are refused, not passed to it.
        case Key::Backspace: return !overlay && runtime_.textInput().edit(runtime::EditKey::Backspace);
        case Key::Left: return !overlay && runtime_.textInput().edit(runtime::EditKey::Left);
        case Key::Right: return !overlay && runtime_.textInput().edit(runtime::EditKey::Right);
        case Key::Escape:
        case Key::Return: break;
    }
    if (!overlay) return false;
    overlay->key(key);
    return true;
}

bool ScreenUi::type(std::string_view text) { return !topOverlay() && runtime_.textInput().type(text); }

bool ScreenUi::textEvent(const SDL_Event& e) {
    if (e.type != SDL_TEXTINPUT) return false;
    // The event counts as handled even if no field took the text.
    type(e.text.text);
    return true;
}

}  // namespace host
