// What the desktop draws over the app: system dialogs, the share sheet, ads. While an overlay
// is modal, clicks and keys go to it and to nothing below. Its layout is in reference pixels
// (1080x1920), scaled into the viewport's frame when drawn; a scrim or a full-screen ad covers
// the whole output.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "host/sdl_ui/canvas.h"

namespace host {

// The keys the desktop reacts to.
// Escape and Return answer overlays; the editing keys go to the focused text field.
enum class Key { Escape, Return, Backspace, Left, Right };

// "Escape", "Return", "Backspace", "Left" or "Right" (as replay scripts write them); nullopt for
// any other name.
std::optional<Key> keyByName(std::string_view name);
// A key pressed, as SDL reports it: Escape or the back key (a phone's, a browser's) is Escape,
// Return or the keypad's Enter is Return, and the editing keys (repeating while held); nullopt
// for any other event and for a held Escape's or Return's repeats.
std::optional<Key> keyPressed(const SDL_Event& e);

struct OverlayButton {
    Rect rect;  // reference pixels
    std::string label;
};

class Overlay {
public:
    virtual ~Overlay() = default;
    // Whether it takes every click and key now.
    virtual bool modal() const = 0;
    // Whether its buttons take the clicks on them now; a modal overlay's always do, one that is
    // not modal leaves the clicks elsewhere to the scene.
    virtual bool clickable() const { return modal(); }
    // Draws what it shows now (maybe nothing). pressed: the index of the button held down, or -1.
    virtual void draw(Canvas& canvas, int pressed) = 0;
    // Differs whenever what draw() shows has changed (a count of changes, or a digest of the
    // look); the same value means the same picture. Main thread, once per frame.
    virtual std::uint64_t look() const = 0;
    virtual std::span<const OverlayButton> buttons() const = 0;
    // A click released on buttons()[index].
    virtual void activate(int index) = 0;
    virtual void key(Key key) = 0;
};

// Drawing helpers shared by the overlays; rectangles in reference pixels.
// A reference rectangle in output pixels, in the viewport's frame.
Rect toViewport(Rect reference, const Canvas& canvas);
void drawOverlayButton(Canvas& canvas, const OverlayButton& button, bool pressed, engine::Color fill,
                       engine::Color label);
// Darkens the app behind a dialog.
void drawScrim(Canvas& canvas);

}  // namespace host
