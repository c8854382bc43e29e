// Draws the app's widgets from the runtime's layout, in hierarchy order (parents under their
// children, earlier siblings under later ones), and remembers where the buttons were drawn so
// that clicks reach the one that is seen on top.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "host/sdl_ui/canvas.h"
#include "host/sdl_ui/renderer_kind.h"
#include "host/sdl_ui/texture_cache.h"
#include "runtime/runtime.h"
#include "runtime/widgets/layout.h"
#include "runtime/widgets/widgets.h"

namespace host {

class SceneRenderer {
public:
    SceneRenderer(Canvas& canvas, RendererKind kind);

    // Lays the widgets out for the viewport and gathers what the active objects show, leaving
    // out what is hidden under an opaque picture that covers it entirely. pressedButton: the
    // object whose button is held down (drawn darker), or an empty handle.
    void prepare(runtime::Runtime& runtime, engine::Handle pressedButton);
    // Whether an opaque picture covers the whole viewport: nothing under it, the background
    // included, needs drawing.
    bool coversViewport() const { return covered_; }
    // With the software renderer, the part of the viewport (whole pixels) in which what prepare()
    // gathered looks different from what draw() last drew, when every change is a picture or
    // rectangle, and everything there is copied pixel for pixel: drawing only that part, clipped
    // to it, gives the same pixels. Empty: nothing looks different. nullopt: draw it all.
    std::optional<Rect> changedArea() const;
    // Draws what prepare() gathered.
    void draw();
    // Ends a frame: lets go of pictures that were not drawn.
    void endFrame() { textures_.endFrame(); }

    // In a window with the software renderer: see TextureCache::writeCamerasInWindowFormat.
    void writeCamerasInWindowFormat() { textures_.writeCamerasInWindowFormat(); }
    // On by default: where the software renderer draws into a window's pixels (an offscreen one's
    // too), a camera picture is written straight into them at the size it is drawn
    // (Canvas::cameraIntoOutput), with no texture; off, through its texture (to check that both
    // show the same).
    void setCamerasIntoOutput(bool into) { camerasIntoOutput_ = into; }
    // On by default; off draws everything as it stands, folding nothing into the camera pictures
    // and filling no rectangle round the picture over it (to check that the skip, the fold and the
    // hole change no pixel).
    void setSkipHidden(bool skip) { skipHidden_ = skip; }
    // Pictures, rectangles and texts of the last prepare() left out as hidden.
    std::size_t skipped() const { return skipped_; }

    // The object with the button under a viewport point, as last drawn: the topmost picture
    // there, then its nearest object (itself or an ancestor) with a button. Empty handle: none.
    engine::Handle buttonAt(Point p) const;

    // The byte offset in shown of the character boundary nearest to a viewport point, were the
    // text drawn in the box and style the last frame drew the label in; nullopt when that frame
    // did not draw it.
    std::optional<std::size_t> boundaryAt(const runtime::RuntimeText& label, std::string_view shown, Point p) const;

    const runtime::Layout& layout() const { return layout_; }

private:
    using Quad = std::array<engine::Point, 4>;  // top-left, top-right, bottom-right, bottom-left
    struct Hit {
        Quad quad;
        engine::Handle button;  // empty: the picture catches the click but nothing is pressed
    };
    // One thing to draw, in drawing order.
    struct Item {
        enum class Kind { Picture, Rectangle, Text } kind = Kind::Rectangle;
        Quad quad{};
        engine::Color tint;
        const runtime::RuntimeText* text = nullptr;  // Text
        std::size_t textDigest = 0;                  // Text: of its characters, size and alignment
        TextureCache::Uploaded uploaded;             // Picture: its texture (held back: its opacity only)
        std::shared_ptr<engine::Texture> picture;    // Picture: until the frame is prepared
        bool camera = false;                         // Picture: a camera's
        // Picture, upright: its texture is fetched once what is hidden is known (hidden ones are
        // not uploaded), a camera's with a translucent fill over it folded in.
        bool heldBack = false;
        Orientation orientation;  // as written, when held back
        bool upright = false;     // Picture: drawn into `rect` (else at its corners)
        Rect rect;                // whole pixels, when upright
        bool hidden = false;
        bool intoOutput = false;  // Picture, a camera's: written into the window's pixels, no texture

        Item(Kind k, const Quad& q, engine::Color c, const runtime::RuntimeText* t = nullptr)
            : kind(k), quad(q), tint(c), text(t) {}
    };

    void gather(runtime::Runtime& runtime, runtime::ObjectNode& node, engine::Handle pressedButton,
                engine::Handle buttonAbove);
    void addPicture(const std::shared_ptr<engine::Texture>& picture, const Quad& quad, engine::Color tint);
    // The shadow and border a raw image asks for, under its picture (which has pixels).
    void addFrame(const runtime::RuntimeRawImage& raw, const Quad& quad);
    // The rectangle an item surely paints over entirely, or an empty one when it is not opaque.
    Rect opaqueArea(const Item& item) const;
    void skipHidden(float viewportWidth, float viewportHeight);
    // Fetches the textures of the pictures held back and not hidden. With the software renderer,
    // a camera picture shown once gets the translucent fill drawn next over it (within it, at
    // whole pixels) folded in, and that fill is then left out.
    void fetchPictures();
    // hole: a part of a rectangle item left unfilled (an opaque picture drawn next covers it).
    void drawItem(const Item& item, const std::optional<Rect>& hole = std::nullopt);
    // With GL and what is hidden skipped, the part of an opaque upright rectangle that the next
    // item drawn, an opaque picture copied pixel for pixel, paints over (the pop-up's frame under
    // its camera); else nullopt.
    std::optional<Rect> coveredByNext(std::size_t index) const;
    TextStyle textStyle(const Item& item) const;
    // Whether two items draw the same pixels (colours as drawn, in 8-bit channels).
    static bool looksSame(const Item& a, const Item& b);
    // Where an item draws, when clipping changes none of its pixels (empty: hidden); else nullopt.
    static std::optional<Rect> area(const Item& item);

    Canvas& canvas_;
    RendererKind kind_;
    TextureCache textures_;
    runtime::Layout layout_;
    std::vector<Hit> hits_;                        // in drawing order; reused every frame
    std::vector<Item> items_;                      // in drawing order; reused every frame
    std::vector<Item> drawn_;                      // the items_ that draw() last drew
    std::vector<const engine::Texture*> fetched_;  // the pictures fetchPictures() fetches; reused
    bool covered_ = false;
    std::size_t skipped_ = 0;
    bool skipHidden_ = true;
    bool camerasIntoOutput_ = true;
};

}  // namespace host
