// Draws the app's widgets from the runtime's layout, in hierarchy order (parents under their
// children, earlier siblings under later ones), and remembers where the buttons were drawn so
// that clicks reach the one that is seen on top.
#pragma once

#include <array>
#include <vector>

#include "host/desktop/canvas.h"
#include "host/desktop/texture_cache.h"
#include "host/desktop/video.h"
#include "runtime/runtime.h"
#include "runtime/widgets/layout.h"

namespace host {

class SceneRenderer {
public:
    SceneRenderer(Canvas& canvas, RendererKind kind);

    // Lays the widgets out for the viewport and draws those of active objects. pressedButton:
    // the object whose button is held down (drawn darker), or an empty handle.
    void draw(runtime::Runtime& runtime, engine::Handle pressedButton);
    // Ends a frame: lets go of pictures that were not drawn.
    void endFrame() { textures_.endFrame(); }

    // The object with the button under a viewport point, as last drawn: the topmost picture
    // there, then its nearest object (itself or an ancestor) with a button. Empty handle: none.
    engine::Handle buttonAt(Point p) const;

    const runtime::Layout& layout() const { return layout_; }

private:
    using Quad = std::array<engine::Point, 4>;  // top-left, top-right, bottom-right, bottom-left
    struct Hit {
        Quad quad;
        engine::Handle button;  // empty: the picture catches the click but nothing is pressed
    };

    void drawObject(runtime::Runtime& runtime, runtime::ObjectNode& node, engine::Handle pressedButton,
                    engine::Handle buttonAbove);
    void drawPicture(const std::shared_ptr<engine::Texture>& picture, const Quad& quad, engine::Color tint);
    // A plain rectangle of the colour (an image without a picture).
    void drawRectangle(const Quad& quad, engine::Color tint);

    Canvas& canvas_;
    RendererKind kind_;
    TextureCache textures_;
    runtime::Layout layout_;
    std::vector<Hit> hits_;  // in drawing order; reused every frame
};

}  // namespace host
