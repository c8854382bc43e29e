/*
 * Turns the runtime's object tree into a flat list of pressable buttons plus one announcement
 * string. One depth-first walk fills three scratch stores: candidate buttons, rectangles that take
 * clicks, and announced texts. Once the walk is over, candidates covered at their middle are
 * dropped, the rest sorted, and the result compared with the last one; a difference swaps the
 * scratch stores in. Pressing goes back from an index to the button's handle, which is looked up
 * in the world again.
 */
#include "host/sdl_ui/accessible_scene.h"

#include <algorithm>

#include "runtime/button.h"
#include "runtime/widgets/widgets.h"

namespace host {

namespace {

// The upright box round four corners that may be rotated: (10,0), (20,10), (10,20), (0,10) give x
// 0, y 0, width 20, height 20.
engine::Rect bounds(const runtime::ScreenRect& r) {
    float left = r.corners[0].x, right = left, top = r.corners[0].y, bottom = top;
    for (const auto& p : r.corners) {
        left = std::min(left, p.x), right = std::max(right, p.x);
        top = std::min(top, p.y), bottom = std::max(bottom, p.y);
    }
    return {left, top, right - left, bottom - top};
}

// The first text shown on the object or under it.
const runtime::RuntimeText* shownText(runtime::Runtime& runtime, const runtime::ObjectNode& node) {
    // The node's own text wins over its children's, and an empty one does not end the search.
    // Children are searched depth first in their order; an inactive or dying child is skipped with
    // everything under it.
    if (const auto* text = node.getComponent<runtime::RuntimeText>(); text && !text->text().empty()) return text;
    for (engine::Handle child : node.children()) {
        const runtime::ObjectNode* c = runtime.world().node(child);
        if (!c || !c->activeSelf() || c->destroying()) continue;
        if (const auto* text = shownText(runtime, *c)) return text;
    }
    return nullptr;
}

}  // namespace

bool AccessibleScene::update(runtime::Runtime& runtime) {
    if (looked_ && runtime.sceneChanges() == changes_) return false;  // a camera's new frame shows no new button
    looked_ = true;
    changes_ = runtime.sceneChanges();
    layout_.update(runtime);
    // Only the count goes back to zero: the elements of found_ stay, so their name strings keep
    // their memory for the next walk.
    foundCount_ = 0;
    announced_.clear();
    hits_.clear();
    runtime.world().forEachRoot([&](runtime::ObjectNode& root) {
        if (root.activeSelf() && !root.destroying()) gather(runtime, root, {});
    });
    // This needs the finished walk: what covers a button may be gathered long after the button
    // itself.
    const auto found = found_.begin();
    // Those a tap cannot reach go (moved within the vector: no allocation).
    const auto end = std::remove_if(found, found + static_cast<std::ptrdiff_t>(foundCount_),
                                    [this](const AccessibleButton& b) { return !reachable(b); });
    foundCount_ = static_cast<std::size_t>(end - found);
    // Screen order: rows by their middles (buttons of a row may differ in height), then from the left.
    std::sort(found, end, [](const AccessibleButton& a, const AccessibleButton& b) {
        // Middles must be exactly equal to share a row: y 100 with height 40 and y 90 with height
        // 60 both have their middle at 120, so x decides between them.
        const float middleA = a.rect.y + a.rect.height / 2, middleB = b.rect.y + b.rect.height / 2;
        return middleA != middleB ? middleA < middleB : a.rect.x < b.rect.x;
    });
    if (std::equal(found, end, buttons_.begin(), buttons_.begin() + static_cast<std::ptrdiff_t>(buttonCount_)) &&
        announced_ == announcement_)
        return false;
    // The old list becomes the scratch of the next walk, so a span taken from buttons() before
    // this call must be fetched again.
    std::swap(buttons_, found_);
    std::swap(buttonCount_, foundCount_);
    std::swap(announcement_, announced_);
    return true;
}

bool AccessibleScene::reachable(const AccessibleButton& button) const {
    const engine::Point middle{button.rect.x + button.rect.width / 2, button.rect.y + button.rect.height / 2};
    // Hits were recorded parents first and siblings in order, so going backwards meets the topmost
    // first. The first one containing the middle decides, even when it belongs to no button: its
    // empty handle then differs from this button's.
    for (auto it = hits_.rbegin(); it != hits_.rend(); ++it)
        if (it->rect.contains(middle)) return it->button == button.button;
    return false;
}

void AccessibleScene::gather(runtime::Runtime& runtime, runtime::ObjectNode& node, engine::Handle buttonAbove) {
    const runtime::ScreenRect* rect = runtime::Layout::rectOf(node);
    // Set before the hit is recorded, so that a button's own picture counts as the button's. A
    // button nested in another takes over for everything below it.
    if (node.getComponent<runtime::Button>()) buttonAbove = node.handle();
    // A button that is not interactable or has no bindings is still recorded here, so it covers
    // what lies under it although it is not offered.
    if (rect && (node.getComponent<runtime::Button>() || node.getComponent<runtime::RuntimeImage>() ||
                 node.getComponent<runtime::RuntimeRawImage>()))
        hits_.push_back({bounds(*rect), buttonAbove});
    // A button bound to nothing (one that only keeps clicks from what lies under it) is not offered.
    if (const auto* button = node.getComponent<runtime::Button>();
        button && rect && button->interactable && !button->bindings().empty()) {
        // Grows only when every kept slot is in use; otherwise an old element is overwritten field
        // by field.
        if (foundCount_ == found_.size()) found_.emplace_back();
        AccessibleButton& found = found_[foundCount_++];
        found.button = node.handle();
        found.rect = bounds(*rect);
        // With no accessibleName and no text found, the name is left empty and the button is still
        // offered.
        const runtime::RuntimeText* text = button->accessibleName.empty() ? shownText(runtime, node) : nullptr;
        found.name.assign(text ? text->text() : button->accessibleName);
    }
    if (const auto* text = node.getComponent<runtime::RuntimeText>(); text && text->announce) {
        if (!announced_.empty()) announced_ += '\n';
        announced_ += text->text();
    }
    for (engine::Handle child : node.children()) {
        runtime::ObjectNode* c = runtime.world().node(child);
        // buttonAbove is passed by value, so a button found in one child's subtree does not leak
        // to its siblings.
        if (c && c->activeSelf() && !c->destroying()) gather(runtime, *c, buttonAbove);
    }
}

void AccessibleScene::press(runtime::Runtime& runtime, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= buttonCount_) return;
    // The handle dates from the last update; an object or Button component that has gone since
    // makes this do nothing.
    if (engine::SceneObject* object = runtime.world().node(buttons_[static_cast<std::size_t>(index)].button))
        if (auto* b = object->getComponent<runtime::Button>()) b->press(runtime);
}

}  // namespace host
