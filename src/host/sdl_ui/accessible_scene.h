// What a screen reader can be told of the scene a canvas shows: each button that is shown, bound
// to something and not covered where a tap would reach it (its middle), with
// its rectangle and its name (its "accessibleName", else the text shown on it), in screen order
// (rows from the top by their middles, left to right in a row); and the texts marked "announce"
// that are shown.
// A host mirrors these into its page (transparent buttons over the canvas, a live region).
//
//   if (scene.update(runtime)) mirror(scene.buttons(), scene.announcement());
//   ... a mirrored button pressed: scene.press(runtime, index);
#pragma once

#include <span>
#include <string>
#include <vector>

#include "runtime/runtime.h"
#include "runtime/widgets/layout.h"

namespace host {

struct AccessibleButton {
    engine::Handle button;
    engine::Rect rect;  // screen pixels
    std::string name;
    friend bool operator==(const AccessibleButton&, const AccessibleButton&) = default;
};

class AccessibleScene {
public:
    // Looks again when something visible other than a camera's frame changed (the screen's size
    // and insets among it); true
    // when the buttons or the announcement differ from the last ones. Once its buffers have
    // grown to the scene, it allocates nothing.
    bool update(runtime::Runtime& runtime);
    std::span<const AccessibleButton> buttons() const { return {buttons_.data(), buttonCount_}; }
    // The announced texts that are shown, one line each.
    const std::string& announcement() const { return announcement_; }
    // Presses buttons()[index] as a click would; nothing for an index out of range.
    void press(runtime::Runtime& runtime, int index);

private:
    // buttonAbove: the nearest button on the node or above it, whose clicks its pictures take.
    void gather(runtime::Runtime& runtime, runtime::ObjectNode& node, engine::Handle buttonAbove);
    // Whether a tap at the button's middle reaches it: the topmost thing there that takes clicks is its.
    bool reachable(const AccessibleButton& button) const;

    struct Hit {
        engine::Rect rect;  // screen pixels
        engine::Handle button;
    };

    runtime::Layout layout_;
    // The last buttons and announcement, and what a look finds, swapped with them when it
    // differs. Elements past a count are kept for their names' memory.
    std::vector<AccessibleButton> buttons_, found_;
    std::size_t buttonCount_ = 0, foundCount_ = 0;
    std::string announcement_, announced_;
    std::vector<Hit> hits_;  // what takes clicks, drawn order
    std::uint64_t changes_ = 0;
    bool looked_ = false;
};

}  // namespace host
