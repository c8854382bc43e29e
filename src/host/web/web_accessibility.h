// The scene's buttons and announced texts mirrored into the page: a transparent, labelled
// <button> over each button the canvas shows, for screen readers, Tab and switch access, and a
// polite live region for the announcement. Main thread, once per frame.
#pragma once

#include "host/sdl_ui/accessible_scene.h"

namespace host {

class WebAccessibility {
public:
    // After the runtime's step: a mirrored button pressed since the last frame is pressed in the
    // scene, then the page follows what the scene shows now.
    void frame(runtime::Runtime& runtime);

private:
    AccessibleScene scene_;
    std::string announced_;
};

}  // namespace host
