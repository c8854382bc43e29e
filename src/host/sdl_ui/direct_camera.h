// A camera whose frames the host writes straight into the renderer's GL texture (the page's
// video element uploaded by WebGL) instead of through pixels(): copying every frame into memory
// first costs a phone more than the rest of the call's frame. A camera texture that can do so
// implements this beside engine::CameraTexture, and so does one that wraps such a camera.
#pragma once

#include "platform/engine/widgets.h"

namespace host {

class DirectCamera {
public:
    virtual ~DirectCamera() = default;
    // Whether the frames come this way now; else they come through pixels().
    virtual bool framesDirect() const = 0;
    // Writes the latest frame (width() x height() RGBA) into the GL texture bound now; false
    // when there is none of that size to write.
    virtual bool writeFrame() const = 0;
};

// The picture as a camera whose frames come directly, else nullptr.
const DirectCamera* directFrames(const engine::Texture& picture);

}  // namespace host
