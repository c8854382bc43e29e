// What a screen reader is told of a scene: the buttons shown, named and in screen order, pressed
// through their index; the texts marked to be announced.
#include <gtest/gtest.h>

#include "app_runtime.h"
#include "host/sdl_ui/accessible_scene.h"
#include "support/test_runtime.h"

namespace {

// Builds scenes, lets the runtime step, and compares what AccessibleScene then holds with what a
// user could see and press. The scene is a snapshot: update takes it from the runtime and tells
// whether anything changed, and the buttons, their rectangles and the announcement stay as they
// were until the next update. Presses go by a button's index in that snapshot, so the order of the
// names matters as much as the names.
std::vector<std::string> namesOf(const host::AccessibleScene& scene) {
    std::vector<std::string> names;
    for (const auto& b : scene.buttons()) names.push_back(b.name);
    return names;
}

// Gives the JSON of one button, centred on its anchor, with a child text "<name> label" to be
// named by. The settings must be a whole JSON object; more is pasted between the name and the
// components, so it must end with a comma.
std::string button(const std::string& name, float anchorX, float anchorY, const std::string& settings,
                   const std::string& more = "", int height = 150) {
    return R"({"name": ")" + name + R"(", )" + more + R"("components": [
        {"class": "RectTransform", "settings": {"anchorMin": [)" +
           std::to_string(anchorX) + ", " + std::to_string(anchorY) + R"(, 0], "anchorMax": [)" +
           std::to_string(anchorX) + ", " + std::to_string(anchorY) + R"(, 0], "size": [200, )" +
           std::to_string(height) + R"(, 0]}},
        {"class": "Button", "settings": )" +
           settings + R"(, "onClick": [{"object": "Pressed", "operation": "setActive", "argument": true}]}],
        "children": [{"name": ")" +
           name + R"(Label", "components": [{"class": "RectTransform"},
            {"class": "Text", "settings": {"text": ")" +
           name + R"( label"}}]}]})";
}

TEST(AccessibleScene, ShownInteractableButtonsByNameInScreenOrder) {
    testing_support::TestRuntime rt(0.1f);
    // Right is 250 high against Left's 150, both centred at 0.2 of the height: on 1920 pixels its
    // top is at 259 and Left's at 309, so sorting by top edge alone would put Right first. Cover
    // comes later in the list than Lower, has the same centre and is larger, so it hides Lower
    // whole.
    rt.addScene("S", R"({"objects": [)" + button("Lower", 0.2f, 0.8f, "{}") + "," +
                         button("Right", 0.8f, 0.2f, R"({"accessibleName": "Go on"})", "", 250) + "," +
                         button("Left", 0.2f, 0.2f, "{}") + "," +
                         button("Hidden", 0.5f, 0.5f, "{}", R"("active": false,)") + "," +
                         button("Idle", 0.5f, 0.6f, R"({"interactable": false})") + "," +
                         R"({"name": "Cover", "components": [{"class": "RectTransform", "settings": {
                              "anchorMin": [0.2, 0.8, 0], "anchorMax": [0.2, 0.8, 0], "size": [300, 300, 0]}},
                              {"class": "Image"}]},
                            {"name": "Pressed", "active": false}]})");
    ASSERT_TRUE(rt->loadScene("S"));
    rt->step();
    host::AccessibleScene scene;
    EXPECT_TRUE(scene.update(rt.runtime()));
    EXPECT_EQ(namesOf(scene), (std::vector<std::string>{"Left label", "Go on"}))
        << "rows from the top (a taller button in a row does not go first), left to right; the accessible name "
           "before the text shown; not the one a picture covers";
    EXPECT_NEAR(scene.buttons()[0].rect.x, 0.2f * 1080 - 100, 1e-3);
    EXPECT_NEAR(scene.buttons()[0].rect.height, 150, 1e-3);
    EXPECT_FALSE(scene.update(rt.runtime())) << "nothing changed";

    rt.object("Hidden").setActive(true);
    rt->step();
    EXPECT_TRUE(scene.update(rt.runtime()));
    EXPECT_EQ(scene.buttons().size(), 3u) << "shown now";
    // Half of 1080 x 1920 each way, so the 150 high button becomes 75 without a step in between.
    rt->setScreenSize(540, 960);
    EXPECT_TRUE(scene.update(rt.runtime())) << "another screen: other rectangles";
    EXPECT_NEAR(scene.buttons()[0].rect.height, 75, 1e-3);
    scene.press(rt.runtime(), 99);  // out of range: nothing
}

TEST(AccessibleScene, TheCallAnsweredThroughItsNameAnnouncesTheTimerAndTheAnswer) {
    testing_support::AppRuntime wired;
    runtime::Runtime& app = *wired;
    ASSERT_TRUE(app.loadScene("Call"));
    app.step();
    host::AccessibleScene scene;
    scene.update(app);
    ASSERT_EQ(namesOf(scene), (std::vector<std::string>{"Decline", "Answer"}));
    EXPECT_EQ(scene.announcement(), "") << "ringing: nothing to announce";

    // Index 1 is Answer in the list just checked; the step lets the app react before the next
    // update reads the new buttons.
    scene.press(app, 1);
    app.step();
    scene.update(app);
    EXPECT_EQ(namesOf(scene), (std::vector<std::string>{"End call", "Restart"}));
    EXPECT_EQ(scene.announcement(), "00:00");
    // The timer shows whole seconds, so 2.5 s reads 00:02; the texts announced are joined by a
    // line break.
    app.runFor(2.5);
    EXPECT_TRUE(scene.update(app));
    EXPECT_EQ(scene.announcement(), "00:02\nYes, I can see you now. Shall we meet at six?");
}

}  // namespace
