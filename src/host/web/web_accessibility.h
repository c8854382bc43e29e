// The scene's buttons and announced texts mirrored into the page: a transparent, labelled
// <button> over each button the canvas shows, for screen readers and the keyboard (touches pass
// through them to the canvas), and a polite live region for the announcement. Main thread, once
// per frame.
#pragma once

#include "host/sdl_ui/accessible_scene.h"

namespace host {

class WebAccessibility {
public:
    // After the runtime's step. sceneTakesInput: no modal overlay holds the input; while one
    // does, the page offers none of the scene's buttons. A mirrored button pressed since the last
    // frame is pressed in the scene, then the page follows what the scene shows now.
    void frame(runtime::Runtime& runtime, bool sceneTakesInput);

private:
    AccessibleScene scene_;
    bool offered_ = false;  // whether the page has the scene's buttons
    std::string announced_;
};

}  // namespace host
