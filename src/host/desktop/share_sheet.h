// The share sheet: a small sheet over the bottom of the app that shows the text and offers to
// copy it to the clipboard.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/sdl_ui/overlay.h"
#include "platform/engine/os.h"
#include "platform/engine/services.h"

namespace host {

class ShareSheetOverlay final : public engine::ShareSheet, public Overlay {
public:
    // copy: puts text on the clipboard; false when it cannot.
    using Copy = std::function<bool(const std::string& text)>;
    ShareSheetOverlay(engine::Log& log, Copy copy);

    // An empty text is a logged warning and shows nothing.
    void show(const engine::ShareRequest& request) override;

    bool modal() const override { return shown_.has_value(); }
    void draw(Canvas& canvas, int pressed) override;
    std::uint64_t look() const override { return changes_; }
    std::span<const OverlayButton> buttons() const override { return buttons_; }
    void activate(int index) override;
    // Return copies, Escape closes.
    void key(Key key) override { activate(key == Key::Return ? kCopy : kClose); }

private:
    static constexpr int kCopy = 0;
    static constexpr int kClose = 1;
    engine::Log& log_;
    Copy copy_;
    std::optional<std::string> shown_;
    std::vector<OverlayButton> buttons_;
    std::uint64_t changes_ = 0;  // shown and closed
};

// Copy through SDL's clipboard.
bool copyToSdlClipboard(const std::string& text);

}  // namespace host
