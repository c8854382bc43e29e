// The app as the desktop shows it: the scene's widgets with the overlays on top, and the way
// clicks and keys get to them. A click is a press and a release on the same target: a button of
// the topmost modal overlay (it takes every click), else a button of a clickable overlay under
// the pointer (the topmost), else the scene button seen on top under the pointer.
#pragma once

#include <optional>
#include <vector>

#include "host/sdl_ui/canvas.h"
#include "host/sdl_ui/overlay.h"
#include "host/sdl_ui/scene_renderer.h"
#include "runtime/runtime.h"
#include "runtime/widgets/text_field.h"

namespace host {

class ScreenUi {
public:
    ScreenUi(runtime::Runtime& runtime, Canvas& canvas, RendererKind kind);

    // Later overlays are drawn over earlier ones and get input first. They must outlive this.
    void addOverlay(Overlay& overlay) { overlays_.push_back(&overlay); }

    // The host's one question per frame, after the runtime's step: whether a frame drawn now
    // would differ from the one last drawn (the runtime's visible changes, an overlay's look, a
    // button held or let go, another viewport, or a redraw asked for). When it is false the
    // output still shows that frame: the host neither draws nor presents.
    //   runtime.step(); if (ui.needsDraw(viewport)) { ui.draw(viewport); present(); ui.endFrame(); }
    bool needsDraw(const Viewport& viewport) const;
    // Makes the next needsDraw true: the window was exposed, resized or its pixels lost.
    void redraw() { redrawAsked_ = true; }
    // An SDL window event after which the window's pixels may be gone or of another size (shown,
    // exposed, resized, restored) asks for a redraw; false for any other event.
    bool windowEvent(const SDL_Event& e);

    // Draws a frame over the output (whether or not anything changed). With the software renderer,
    // when only pictures and rectangles of the scene changed, only the part where they did is drawn
    // over the last frame (see SceneRenderer::changedArea).
    void draw(const Viewport& viewport);
    // The part of the output the last draw() wrote, in output pixels: nullopt for all of it; an
    // empty rectangle when nothing looked different (the host need not present).
    std::optional<SDL_Rect> drawnArea() const { return drawnArea_; }
    // After the frame is shown: releases what it did not use.
    void endFrame();

    // Output pixels (the window's).
    void pointerDown(Point output);
    void pointerUp(Point output);
    // An SDL event of the left mouse button (at window coordinates of pixelsPerPoint output
    // pixels) or of a finger (at fractions of the output's size) as a press or release; false
    // for any other event. SDL's mouse events made from touches are left out: a touch counts once.
    bool pointerEvent(const SDL_Event& e, float pixelsPerPoint, int outputWidth, int outputHeight);
    // Gives Escape or Return to the topmost modal overlay, an editing key to the focused text
    // field while no overlay is up; false when nothing takes it.
    bool key(Key key);
    // Typed text (UTF-8) to the focused text field while no overlay is up; false when nothing takes it.
    bool type(std::string_view text);
    // An SDL text-input event as typed text; false for any other event.
    bool textEvent(const SDL_Event& e);
    // Whether a modal overlay takes every click and key now, so none reaches the scene.
    bool overlayHoldsInput() const { return topOverlay() != nullptr; }

    SceneRenderer& scene() { return scene_; }

private:
    Overlay* topOverlay() const;
    // The overlay a click at the output point goes to (with the index of its button there, or
    // -1), or nullptr when it goes to the scene.
    Overlay* overlayFor(Point p, int& index) const;
    // The overlay button under an output point, or -1.
    int overlayButtonAt(const Overlay& overlay, Point p) const;
    // After a tap on the pressed object gave the field the keys (or kept them): the caret where the
    // tap fell in its text. caretShown: where the label showed the caret at the tap (it had the keys).
    void placeCaret(runtime::RuntimeTextField& field, engine::Handle pressed, Point output,
                    std::optional<std::size_t> caretShown);

    runtime::Runtime& runtime_;
    Canvas& canvas_;
    SceneRenderer scene_;
    std::vector<Overlay*> overlays_;
    Viewport viewport_;
    // What the last drawn frame showed, for needsDraw.
    struct Drawn {
        bool any = false;
        Viewport viewport;
        std::uint64_t changes = 0;
        std::uint64_t presses = 0;
        std::vector<std::uint64_t> looks;  // one per overlay
    } drawn_;
    bool redrawAsked_ = false;
    bool overlaysDrew_ = false;  // in the last frame drawn
    std::optional<SDL_Rect> drawnArea_;
    std::uint64_t presses_ = 0;  // counts changes of the button held down
    Overlay* pressedOverlay_ = nullptr;
    int pressedIndex_ = -1;
    engine::Handle pressedButton_;
};

}  // namespace host
