// One frame of a headless screen as a host runs it: the runtime stepped at the output's size,
// then the frame drawn whole.
#pragma once

#include "host/desktop/video.h"
#include "host/sdl_ui/screen_ui.h"
#include "runtime/runtime.h"

namespace testing_support {

inline void stepAndDraw(runtime::Runtime& runtime, host::Video& video, host::ScreenUi& ui) {
    const host::Viewport v = video.viewport();
    runtime.setScreenSize(v.width, v.height);
    runtime.step();
    ui.draw(v);
    ui.endFrame();
}

}  // namespace testing_support
