// The layout pass: rectangles from anchors, pivot, size and position on the reference screen
// scaled to the real one; scale and rotation carried to children; the aspect-ratio fitter.
#include <gtest/gtest.h>

#include <cmath>

#include "runtime/widgets/layout.h"
#include "runtime/widgets/widgets.h"
#include "support/test_runtime.h"

using testing_support::TestRuntime;

namespace {

runtime::RuntimeSettings screenOf(int width, int height) {
    runtime::RuntimeSettings settings;
    settings.screenWidth = width, settings.screenHeight = height;
    return settings;
}

struct Screen {
    Screen(int width, int height, const std::string& objects) : rt(0.1f, screenOf(width, height)) {
        rt.addScene("S", R"({"objects": [)" + objects + "]}");
        EXPECT_TRUE(rt->loadScene("S"));
        layout.update(rt.runtime());
    }
    const runtime::ScreenRect& rect(const std::string& name) { return *runtime::Layout::rectOf(rt.object(name)); }

    TestRuntime rt;
    runtime::Layout layout;
};

std::string widget(const std::string& name, const std::string& rect, const std::string& more = "") {
    return R"({"name": ")" + name + R"(", "components": [{"class": "RectTransform", "settings": )" + rect + "}" + more +
           "]}";
}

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
        // letterboxed: 0.5625 screen pixels per reference pixel, bars left and right
        {1080, 1080, "", R"({"anchorMin": [0, 0, 0], "anchorMax": [1, 1, 0], "size": [0, 0, 0]})", 236.25, 0, 607.5,
         1080},
    };
    for (const auto& c : cases) {
        const std::string objects = std::string(R"({"name": "W", )") + c.object +
                                    R"( "components": [{"class": "RectTransform", "settings": )" + c.rect + "}]}";
        Screen screen(c.screenWidth, c.screenHeight, objects);
        const runtime::ScreenRect& r = screen.rect("W");
        const std::string label = std::to_string(c.screenWidth) + "x" + std::to_string(c.screenHeight) + " " + c.rect;
        EXPECT_NEAR(r.x, c.x, 1e-3) << label;
        EXPECT_NEAR(r.y, c.y, 1e-3) << label;
        EXPECT_NEAR(r.width, c.width, 1e-3) << label;
        EXPECT_NEAR(r.height, c.height, 1e-3) << label;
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
    expectCorner(turned.corners[0], 540 - 960, 960 + 540, "turned top-left");
    const runtime::ScreenRect& child = screen.rect("Child");
    EXPECT_FLOAT_EQ(child.rotationDegrees, 90.0f);
    expectCorner(child.corners[0], 540 - 960, 960 + 540, "child top-left");
    expectCorner(child.corners[1], 540 - 960, 960 + 440, "child top-right, now above it");

    const runtime::ScreenRect& flipped = screen.rect("Flipped");
    EXPECT_FLOAT_EQ(flipped.scaleY, -1.0f);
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
    fitter.setAspectRatio(4.0f);
    screen.layout.update(screen.rt.runtime());
    ASSERT_FLOAT_EQ(screen.rect("Fitted").height, 50.0f);

    for (float ratio : {0.0f, -1.0f, NAN, INFINITY, 0.0f / 0.0f}) {
        fitter.setAspectRatio(ratio);
        screen.layout.update(screen.rt.runtime());
        EXPECT_FLOAT_EQ(screen.rect("Fitted").height, 50.0f) << ratio;
        EXPECT_FLOAT_EQ(screen.rect("Fitted").width, 200.0f) << ratio;
    }
    EXPECT_TRUE(std::isnan(fitter.aspectRatio())) << "the fitter reports what it was given";
    EXPECT_FLOAT_EQ(screen.rect("Never").height, 100.0f) << "never a usable ratio: as authored";
}

TEST(LayoutTest, FollowsTheScreenSize) {
    Screen screen(1080, 1920, widget("W", R"({"anchorMin": [0, 0, 0], "anchorMax": [1, 1, 0], "size": [0, 0, 0]})"));
    screen.rt->setScreenSize(540, 960);
    screen.layout.update(screen.rt.runtime());
    EXPECT_FLOAT_EQ(screen.rect("W").width, 540.0f);
    EXPECT_FLOAT_EQ(screen.layout.canvasScale(), 0.5f);
}

}  // namespace
