// The layout pass: rectangles from anchors, pivot, size and position on the reference screen
// scaled to the real one; scale and rotation carried to children; the aspect-ratio fitter.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "runtime/widgets/layout.h"
#include "runtime/widgets/widgets.h"
#include "support/test_runtime.h"

using testing_support::TestRuntime;

namespace {

// Lays out small scenes written as JSON and compares the resulting rectangles with numbers worked
// out by hand in screen pixels, y growing downwards. The helpers build the scene text and the
// screen settings; Screen loads the scene and runs one layout pass, after which rectangles are
// read by object name. Rectangles change only when a pass runs, so a test that alters a widget or
// the screen must call update or updateOnChange before it reads again. The last test sets up its
// own runtime, because its insets have to be there before the first pass.
runtime::RuntimeSettings screenOf(int width, int height) {
    runtime::RuntimeSettings settings;
    settings.screenWidth = width, settings.screenHeight = height;
    return settings;
}

// A loaded scene with one layout pass already done on it. A failed load is only recorded as a test
// failure, and construction goes on.
struct Screen {
    Screen(int width, int height, const std::string& objects) : rt(0.1f, screenOf(width, height)) {
        rt.addScene("S", R"({"objects": [)" + objects + "]}");
        EXPECT_TRUE(rt->loadScene("S"));
        layout.update(rt.runtime());
    }
    // The object must have been laid out: the pointer from rectOf is dereferenced unchecked. The
    // lookup is static and takes no Layout, so it finds the rectangle whichever Layout made the
    // pass.
    const runtime::ScreenRect& rect(const std::string& name) { return *runtime::Layout::rectOf(rt.object(name)); }

    TestRuntime rt;
    runtime::Layout layout;
};

// The rect argument is a whole JSON object of settings. The more argument goes inside the
// components array after the RectTransform, so it must begin with a comma when not empty.
std::string widget(const std::string& name, const std::string& rect, const std::string& more = "") {
    return R"({"name": ")" + name + R"(", "components": [{"class": "RectTransform", "settings": )" + rect + "}" + more +
           "]}";
}

// Corners run clockwise from the widget's own top-left: 0 top-left, 1 top-right, 2 bottom-right.
// They keep these numbers when the widget is turned or flipped, wherever they land on the screen.
void expectCorner(engine::Point p, float x, float y, const std::string& label) {
    EXPECT_NEAR(p.x, x, 1e-3) << label;
    EXPECT_NEAR(p.y, y, 1e-3) << label;
}

TEST(LayoutTest, PlacesRectanglesOnTheReferenceScreenScaledToFit) {
    struct Case {
        int screenWidth, screenHeight;
        const char* object;  // fields of a scene object beside its name and RectTransform
        const char* rect;
        float x, y, width, height;
    };
    // Without settings a widget is 100x100, with anchors and pivot at the centre: 540 - 50 = 490
    // and 960 - 50 = 910. The fourth case hangs from the bottom-right corner: its right edge is at
    // 1080 - 10 = 1070, its left at 970, and the scale of 0.5 makes that 485. Between stretched
    // anchors the size is added to the span, so -100 leaves 1080 - 100 = 980, with 50 free on
    // either side.
    const std::vector<Case> cases = {
        {1080, 1920, "", "{}", 490, 910, 100, 100},
        {540, 960, "", R"({"anchorMin": [0, 0, 0], "anchorMax": [1, 1, 0], "size": [0, 0, 0]})", 0, 0, 540, 960},
        {1080, 1920, R"("position": [10, 20, 0],)",
         R"({"anchorMin": [0, 0, 0], "anchorMax": [0, 0, 0], "pivot": [0, 0, 0], "size": [200, 100, 0]})", 10, 20, 200,
         100},
        {540, 960, R"("position": [-10, -10, 0],)",
         R"({"anchorMin": [1, 1, 0], "anchorMax": [1, 1, 0], "pivot": [1, 1, 0], "size": [100, 50, 0]})", 485, 930, 50,
         25},
        {1080, 1920, "", R"({"anchorMin": [0, 0, 0], "anchorMax": [1, 1, 0], "size": [-100, -200, 0]})", 50, 100, 980,
         1720},
        // square: the 3:4 canvas (1080x1440) at full height, 0.75 screen pixels per reference pixel
        {1080, 1080, "", R"({"anchorMin": [0, 0, 0], "anchorMax": [1, 1, 0], "size": [0, 0, 0]})", 135, 0, 810, 1080},
        // 20:9: the canvas is 1080x2400, filled edge to edge; a bottom anchor stays at the bottom
        {540, 1200, "", R"({"anchorMin": [0, 0, 0], "anchorMax": [1, 1, 0], "size": [0, 0, 0]})", 0, 0, 540, 1200},
        {540, 1200, "", R"({"anchorMin": [0.5, 1, 0], "anchorMax": [0.5, 1, 0], "pivot": [0.5, 1, 0]})", 245, 1150, 50,
         50},
        // taller than 9:22: the 1080x2640 canvas centred
        {500, 1500, "", R"({"anchorMin": [0, 0, 0], "anchorMax": [1, 1, 0], "size": [0, 0, 0]})", 0, 138.888885f, 500,
         1222.22217f},
    };
    for (const auto& c : cases) {
        // The object's extra fields land before "components", which is why the position strings in
        // the table end with a comma.
        const std::string objects = std::string(R"({"name": "W", )") + c.object +
                                    R"( "components": [{"class": "RectTransform", "settings": )" + c.rect + "}]}";
        Screen screen(c.screenWidth, c.screenHeight, objects);
        const runtime::ScreenRect& r = screen.rect("W");
        const std::string label = std::to_string(c.screenWidth) + "x" + std::to_string(c.screenHeight) + " " + c.rect;
        EXPECT_NEAR(r.x, c.x, 1e-3) << label;
        EXPECT_NEAR(r.y, c.y, 1e-3) << label;
        EXPECT_NEAR(r.width, c.width, 1e-3) << label;
        EXPECT_NEAR(r.height, c.height, 1e-3) << label;
        // With no rotation or scale the corners must agree with x, y, width and height; the
        // bottom-right one depends on all four.
        expectCorner(r.corners[2], c.x + c.width, c.y + c.height, label);
    }
}

TEST(LayoutTest, ScaleAndRotationTurnAboutThePivotAndCarryToChildren) {
    const std::string full = R"({"anchorMin": [0, 0, 0], "anchorMax": [1, 1, 0], "size": [0, 0, 0]})";
    const std::string corner =
        R"({"anchorMin": [0, 0, 0], "anchorMax": [0, 0, 0], "pivot": [0, 0, 0], "size": [100, 100, 0]})";
    Screen screen(
        1080, 1920,
        R"({"name": "Turned", "rotation": [0, 0, 90], "components": [{"class": "RectTransform", "settings": )" + full +
            R"(}], "children": [)" + widget("Child", corner) + R"(]},)" +
            R"({"name": "Flipped", "scale": [1, -1, 1], "components": [{"class": "RectTransform"}]})");

    // A quarter turn counter-clockwise about the screen's centre: the top-left corner goes to the bottom-left.
    const runtime::ScreenRect& turned = screen.rect("Turned");
    EXPECT_FLOAT_EQ(turned.rotationDegrees, 90.0f);
    // The centre is (540, 960), and a quarter turn takes an offset (dx, dy) to (dy, -dx). The
    // top-left offset (-540, -960) becomes (-960, 540), which is the point (-420, 1500).
    expectCorner(turned.corners[0], 540 - 960, 960 + 540, "turned top-left");
    const runtime::ScreenRect& child = screen.rect("Child");
    EXPECT_FLOAT_EQ(child.rotationDegrees, 90.0f);
    expectCorner(child.corners[0], 540 - 960, 960 + 540, "child top-left");
    // The child's top edge is 100 long, so its right end starts at offset (-440, -960) and lands
    // at (-960, 440), 100 pixels above the first corner.
    expectCorner(child.corners[1], 540 - 960, 960 + 440, "child top-right, now above it");

    const runtime::ScreenRect& flipped = screen.rect("Flipped");
    EXPECT_FLOAT_EQ(flipped.scaleY, -1.0f);
    // The default box spans y from 910 to 1010 about its pivot at 960. Mirroring swaps the two
    // edges for the corners, while the y field keeps its value from before the scale.
    expectCorner(flipped.corners[0], 490, 1010, "the picture's top-left is drawn bottom-left");
    EXPECT_FLOAT_EQ(flipped.y, 910.0f) << "before scale";
}

TEST(LayoutTest, FitterModesSizeTheRectangleToTheRatio) {
    struct Case {
        const char* mode;
        float width, height;
    };
    // Inside a 1000x500 parent, a 200x100 rectangle at a ratio of 0.5 (width / height).
    const std::vector<Case> cases = {
        {"none", 200, 100},           {"widthSetsHeight", 200, 400},
        {"heightSetsWidth", 50, 100}, {"fitInsideParent", 250, 500},
        {"coverParent", 1000, 2000},
    };
    for (const auto& c : cases) {
        const std::string fitter = std::string(R"(, {"class": "AspectRatioFitter", "settings": {"aspectMode": ")") +
                                   c.mode + R"(", "aspectRatio": 0.5}})";
        Screen screen(
            1080, 1920,
            R"({"name": "Parent", "components": [{"class": "RectTransform", "settings": {"size": [1000, 500, 0]}}],
                          "children": [)" +
                widget("Fitted", R"({"size": [200, 100, 0]})", fitter) + "]}");
        const runtime::ScreenRect& r = screen.rect("Fitted");
        EXPECT_NEAR(r.width, c.width, 1e-3) << c.mode;
        EXPECT_NEAR(r.height, c.height, 1e-3) << c.mode;
        // The pivot is at the centre, so whichever side the fitter changes, the widget must grow
        // or shrink evenly about the parent's middle.
        EXPECT_NEAR(r.x + r.width / 2, 540, 1e-3) << c.mode << ": centred on the parent";
        EXPECT_NEAR(r.y + r.height / 2, 960, 1e-3) << c.mode;
    }
}

TEST(LayoutTest, AnUnusableRatioKeepsTheLayoutItHad) {
    Screen screen(
        1080, 1920,
        widget("Fitted", R"({"size": [200, 100, 0]})",
               R"(, {"class": "AspectRatioFitter", "settings": {"aspectMode": "widthSetsHeight", "aspectRatio": 2}})") +
            "," +
            widget(
                "Never", R"({"size": [200, 100, 0]})",
                R"(, {"class": "AspectRatioFitter", "settings": {"aspectMode": "widthSetsHeight", "aspectRatio": 0}})"));
    auto& fitter = screen.rt.component<engine::AspectRatioFitter>("Fitted");
    // Moves the height from the 100 of the authored ratio 2 to 200 / 4 = 50. The loop below can
    // then tell the last usable ratio from the authored one and from the authored size, which both
    // give 100.
    fitter.setAspectRatio(4.0f);
    screen.layout.update(screen.rt.runtime());
    ASSERT_FLOAT_EQ(screen.rect("Fitted").height, 50.0f);

    for (float ratio : {0.0f, -1.0f, NAN, INFINITY, 0.0f / 0.0f}) {
        fitter.setAspectRatio(ratio);
        screen.layout.update(screen.rt.runtime());
        EXPECT_FLOAT_EQ(screen.rect("Fitted").height, 50.0f) << ratio;
        EXPECT_FLOAT_EQ(screen.rect("Fitted").width, 200.0f) << ratio;
    }
    // The last ratio of the loop is 0 / 0, so the getter must return NaN even though the layout
    // still uses 4.
    EXPECT_TRUE(std::isnan(fitter.aspectRatio())) << "the fitter reports what it was given";
    EXPECT_FLOAT_EQ(screen.rect("Never").height, 100.0f) << "never a usable ratio: as authored";
}

TEST(LayoutTest, FollowsTheScreenSize) {
    Screen screen(1080, 1920, widget("W", R"({"anchorMin": [0, 0, 0], "anchorMax": [1, 1, 0], "size": [0, 0, 0]})"));
    // The new size alone moves no rectangle; the pass below does. The canvas scale is then 540 /
    // 1080 = 0.5.
    screen.rt->setScreenSize(540, 960);
    screen.layout.update(screen.rt.runtime());
    EXPECT_FLOAT_EQ(screen.rect("W").width, 540.0f);
    EXPECT_FLOAT_EQ(screen.layout.canvasScale(), 0.5f);
}

// updateOnChange lays out anew after whatever can move a widget; never a stale rectangle.
TEST(LayoutTest, UpdateOnChangeFollowsEveryChangeThatMovesAWidget) {
    struct Case {
        const char* change;
        std::function<void(Screen&)> make;
        float x, width;  // of W afterwards
    };
    // The fitter is given no ratio, and the height of 100 sets a width of 100, so W starts at 490.
    // A ratio of 4 widens it to 400, from 540 - 200 = 340. The inset of 108 is on the left: 972
    // pixels remain, the scale is 0.9, the middle is 108 + 486 = 594, and W, now 90 wide, starts
    // at 549.
    const std::vector<Case> cases = {
        {"nothing", [](Screen&) {}, 490, 100},
        {"moved",
         [](Screen& s) {
             s.rt.object("W").setLocalPosition({10, 0, 0});
         },
         500, 100},
        {"fitted", [](Screen& s) { s.rt.component<engine::AspectRatioFitter>("W").setAspectRatio(4.0f); }, 340, 400},
        {"screen", [](Screen& s) { s.rt->setScreenSize(540, 960); }, 245, 50},
        {"insets",
         [](Screen& s) {
             s.rt->setScreenInsets({0, 0, 0, 108});
         },
         549, 90},
        {"another layout's pass",
         [](Screen& s) {
             // This pass writes rectangles for a 540x960 screen into the same world, which would
             // leave W at 245. The first layout has to notice that, though neither the scene nor
             // its own screen changed.
             runtime::Layout other;
             other.update(s.rt->world(), 540, 960);
         },
         490, 100},
    };
    for (const auto& c : cases) {
        Screen screen(1080, 1920,
                      widget("W", R"({"size": [200, 100, 0]})",
                             R"(, {"class": "AspectRatioFitter", "settings": {"aspectMode": "heightSetsWidth"}})"));
        // Brings the layout up to date before the change, so the second call has only that one
        // change to find.
        screen.layout.updateOnChange(screen.rt.runtime());
        c.make(screen);
        screen.layout.updateOnChange(screen.rt.runtime());
        EXPECT_FLOAT_EQ(screen.rect("W").x, c.x) << c.change;
        EXPECT_FLOAT_EQ(screen.rect("W").width, c.width) << c.change;
    }
}

}  // namespace

// A cover fitter whose parent spans the canvas covers the whole screen (a background leaves no
// bars beside the canvas); under any other parent it covers that parent only. Insets keep the
// canvas, not the background, off the screen's edges.
TEST(LayoutTest, BackgroundsCoverTheWholeScreenAndTheCanvasKeepsOutOfTheInsets) {
    const std::string full = R"({"anchorMin": [0, 0, 0], "anchorMax": [1, 1, 0], "size": [0, 0, 0]})";
    // The ratio 0.5625 is 9:16, the shape of the 1080x1920 reference screen, so on any other shape
    // a covering picture must stick out on one axis.
    const std::string cover =
        R"(, {"class": "AspectRatioFitter", "settings": {"aspectMode": "coverParent", "aspectRatio": 0.5625}})";
    const std::string objects =
        R"({"name": "Panel", "components": [{"class": "RectTransform", "settings": )" + full + R"(}], "children": [)" +
        widget("Background", R"({"size": [1080, 1920, 0]})", cover) + "]}," +
        R"({"name": "Box", "components": [{"class": "RectTransform", "settings": {"size": [400, 400, 0]}}], "children": [)" +
        widget("BoxCover", "{}", cover) + "]}," +
        widget("Corner", R"({"anchorMin": [0, 0, 0], "anchorMax": [0, 0, 0], "pivot": [0, 0, 0]})");
    struct Case {
        int width, height;
        runtime::ScreenInsets insets;
        runtime::ScreenRect background;  // x, y, width, height
        float cornerX, cornerY;          // the canvas's top-left
    };
    // Landscape: 960 / 0.5625 = 1706.667 high, centred at 270, so the top is at -583.333. Phone:
    // 1200 * 0.5625 = 675 wide, so 67.5 hangs over on either side. Its y of 0 shows the background
    // centred on the screen, since the canvas between the insets has its middle at 615, not 600.
    const std::vector<Case> cases = {
        // landscape: the 3:4 canvas (405 wide) centred at full height; the background covers 960 wide
        {960, 540, {}, {.x = 0, .y = -583.333f, .width = 960, .height = 1706.667f}, 277.5f, 0},
        // a 20:9 phone with a notch and a home bar: the canvas between them, the background over all
        {540, 1200, {60, 0, 30, 0}, {.x = -67.5f, .y = 0, .width = 675, .height = 1200}, 0, 60},
    };
    for (const auto& c : cases) {
        runtime::RuntimeSettings settings = screenOf(c.width, c.height);
        TestRuntime rt(0.1f, settings);
        rt.addScene("S", R"({"objects": [)" + objects + "]}");
        ASSERT_TRUE(rt->loadScene("S"));
        // Insets are listed top, right, bottom, left. They must be set before the pass below,
        // which is the only one made on this runtime.
        rt->setScreenInsets(c.insets);
        runtime::Layout layout;
        layout.update(rt.runtime());
        const std::string label = std::to_string(c.width) + "x" + std::to_string(c.height);
        const runtime::ScreenRect& b = *runtime::Layout::rectOf(rt.object("Background"));
        EXPECT_NEAR(b.x, c.background.x, 1e-2) << label;
        EXPECT_NEAR(b.y, c.background.y, 1e-2) << label;
        EXPECT_NEAR(b.width, c.background.width, 1e-2) << label;
        EXPECT_NEAR(b.height, c.background.height, 1e-2) << label;
        const runtime::ScreenRect& corner = *runtime::Layout::rectOf(rt.object("Corner"));
        EXPECT_NEAR(corner.x, c.cornerX, 1e-2) << label;
        EXPECT_NEAR(corner.y, c.cornerY, 1e-2) << label;
        const runtime::ScreenRect& panel = *runtime::Layout::rectOf(rt.object("Panel"));
        const runtime::ScreenRect& boxCover = *runtime::Layout::rectOf(rt.object("BoxCover"));
        const runtime::ScreenRect& box = *runtime::Layout::rectOf(rt.object("Box"));
        EXPECT_NEAR(boxCover.width, box.width, 1e-2) << label << ": not the screen, only its parent";
        // Panel spans the canvas, so its height is what the insets leave: 1200 - 60 - 30 = 1110 on
        // the phone.
        EXPECT_NEAR(panel.height, c.height - c.insets.top - c.insets.bottom, 1e-2) << label;
    }
}
