// Skipping what is hidden, folding a translucent fill into the camera picture under it, and (GL)
// filling the pop-up's frame only round its camera, change no pixel: the ringing screen (the panel over the camera) and
// the answered call (the top bar over it), whose full-screen camera covers the background, drawn with and without them,
// with the camera's texture RGBA or in the window's format, or the camera straight in the output's pixels. A frame
// drawn only where it changed over the last one shows what the whole frame drawn anew shows. And the camera written
// straight into the output's pixels shows what its textures show.
#include <gtest/gtest.h>

#include "app_runtime.h"
#include "host/desktop/video.h"
#include "host/sdl_ui/screen_ui.h"

namespace {

std::vector<std::uint32_t> pixelsOf(const host::Video& video) {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(video.outputWidth()) * video.outputHeight());
    SDL_RenderReadPixels(video.renderer(), nullptr, SDL_PIXELFORMAT_ABGR8888, pixels.data(), video.outputWidth() * 4);
    return pixels;
}

struct Case {
    const char* name;
    bool gl;
    bool answered;      // else ringing
    bool windowFormat;  // the camera's texture in the window's format
    bool intoOutput;    // the camera written straight into the output's pixels, no texture
};

class SkipHiddenTest : public ::testing::TestWithParam<Case> {};

TEST_P(SkipHiddenTest, TheCallLooksTheSameWithAndWithoutTheSkip) {
    const bool gl = GetParam().gl;
#ifdef __SANITIZE_ADDRESS__
    if (gl) GTEST_SKIP() << "Mesa's GL driver keeps allocations to the end of the process, which the leak check blames";
#endif
    std::unique_ptr<host::Video> made;
    try {
        made = std::make_unique<host::Video>(
            host::VideoSettings{.headless = true, .width = 540, .height = 960, .preferGl = gl, .requireGl = gl});
    } catch (const std::runtime_error& e) {
        GTEST_SKIP() << e.what();
    }
    host::Video& video = *made;
    testing_support::AppRuntime wired(540, 960);
    runtime::Runtime& app = *wired;
    host::Canvas canvas(video.renderer());
    host::ScreenUi ui(app, canvas, video.kind());
    if (GetParam().windowFormat) ui.scene().writeCamerasInWindowFormat();
    ui.scene().setCamerasIntoOutput(GetParam().intoOutput);
    ASSERT_TRUE(app.loadScene("Call"));
    app.step();
    if (GetParam().answered) {
        ASSERT_TRUE(app.press("AnswerButton"));
    }
    app.runFor(2.5);  // past the reveal: every view shows; ringing, the picture pulses

    ui.draw(video.viewport());
    EXPECT_TRUE(ui.scene().coversViewport()) << "the camera covers the screen";
    // The backdrop under it; ringing, with the software renderer, the panel folded into it too
    // (answered, the pop-up shows the camera as well: nothing is folded; a camera written straight
    // into the output has the panel blended there).
    EXPECT_GT(ui.scene().skipped(), !gl && !GetParam().answered && !GetParam().intoOutput ? 1u : 0u);
    const auto skipped = pixelsOf(video);
    ui.endFrame();
    ui.scene().setSkipHidden(false);
    ui.draw(video.viewport());
    EXPECT_EQ(ui.scene().skipped(), 0u);
    const auto everything = pixelsOf(video);
    ui.endFrame();
    ASSERT_EQ(skipped.size(), everything.size());
    std::size_t differing = 0;
    for (std::size_t i = 0; i < skipped.size(); ++i) differing += skipped[i] != everything[i] ? 1 : 0;
    EXPECT_EQ(differing, 0u) << "pixels that differ";

    // Frame after frame, with the software renderer only the part that changed is drawn over
    // the last frame (ringing: the pulse between camera frames): each as a whole frame drawn anew.
    ui.scene().setSkipHidden(true);
#ifdef FAKECALL_EMULATED
    const int frames = gl ? 5 : 40;  // under qemu a GL frame (Mesa's rasteriser emulated) takes seconds
#else
    const int frames = 40;
#endif
    int parts = 0, unchanged = 0;
    for (int frame = 0; frame < frames; ++frame) {
        SCOPED_TRACE(frame);
        app.step();
        ui.draw(video.viewport());
        const auto area = ui.drawnArea();
        parts += area && area->w > 0 ? 1 : 0;
        unchanged += area && area->w == 0 ? 1 : 0;
        const auto drawn = pixelsOf(video);
        ui.endFrame();
        ui.redraw();
        ui.draw(video.viewport());
        ASSERT_FALSE(ui.drawnArea().has_value()) << "asked for, the whole frame is drawn";
        const auto whole = pixelsOf(video);
        ui.endFrame();
        std::size_t wrong = 0;
        for (std::size_t i = 0; i < whole.size(); ++i) wrong += drawn[i] != whole[i] ? 1 : 0;
        ASSERT_EQ(wrong, 0u) << "pixels that differ";
    }
    if (!gl && !GetParam().answered) {
        EXPECT_GT(parts, 0) << "ringing, the pulse alone is drawn at times";
    }
    if (gl) {
        EXPECT_EQ(parts + unchanged, 0) << "GL draws every frame whole";
    }
}

// With the software renderer, the full-screen camera is written straight into the output's pixels
// and the pop-up's at its size: the call shows what the camera's textures show.
TEST(CameraIntoWindowTest, TheCallLooksAsItDoesThroughTheCamerasTextures) {
    for (const bool answered : {false, true}) {
        SCOPED_TRACE(answered ? "answered" : "ringing");
        host::Video video(host::VideoSettings{.headless = true, .width = 540, .height = 960, .preferGl = false});
        testing_support::AppRuntime wired(540, 960);
        runtime::Runtime& app = *wired;
        host::Canvas canvas(video.renderer());
        host::ScreenUi textures(app, canvas, video.kind()), intoWindow(app, canvas, video.kind());
        textures.scene().setCamerasIntoOutput(false);
        ASSERT_TRUE(app.loadScene("Call"));
        app.step();
        if (answered) {
            ASSERT_TRUE(app.press("AnswerButton"));
        }
        app.runFor(2.5);
        for (int frame = 0; frame < 3; ++frame, app.runFor(0.1)) {
            textures.redraw();
            textures.draw(video.viewport());
            const auto want = pixelsOf(video);
            textures.endFrame();
            intoWindow.redraw();
            intoWindow.draw(video.viewport());
            const auto got = pixelsOf(video);
            intoWindow.endFrame();
            std::size_t differing = 0;
            for (std::size_t i = 0; i < want.size(); ++i) differing += want[i] != got[i] ? 1 : 0;
            EXPECT_EQ(differing, 0u) << "pixels that differ, frame " << frame;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, SkipHiddenTest,
                         ::testing::Values(Case{"AnsweredSoftware", false, true, false, false},
                                           Case{"RingingSoftware", false, false, false, false},
                                           Case{"RingingSoftwareInWindowFormat", false, false, true, false},
                                           Case{"RingingSoftwareIntoOutput", false, false, false, true},
                                           Case{"AnsweredSoftwareIntoOutput", false, true, false, true},
                                           Case{"AnsweredGl", true, true, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
