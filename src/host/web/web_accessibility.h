// The scene's buttons and announced texts mirrored into the page: a transparent, labelled
// <button> over each button the canvas shows, for screen readers and the keyboard (touches pass
// through them to the canvas), and a polite live region for the announcement. The camera note
// joins them: its text is announced, and while it can ask again it has a twin too, after the
// scene's. Main thread, once per frame.
#pragma once

#include "host/sdl_ui/accessible_scene.h"
#include "host/sdl_ui/camera_note.h"

namespace host {

class WebAccessibility {
public:
    // After the runtime's step. sceneTakesInput: no modal overlay holds the input; while one
    // does, the page offers none of the scene's buttons. A mirrored button pressed since the last
    // frame is pressed, then the page follows what the scene and the note show now.
    void frame(runtime::Runtime& runtime, bool sceneTakesInput, CameraNote& note, const Viewport& viewport);

private:
    void mirror(CameraNote& note, const Viewport& viewport);

    AccessibleScene scene_;
    bool offered_ = false;  // whether the page has the scene's buttons
    int sceneTwins_ = 0;    // how many twins are the scene's
    bool noteTwin_ = false;
    Viewport viewport_;
    std::string announced_, announcing_;
};

}  // namespace host
