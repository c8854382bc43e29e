// The change rule: what can be seen counts as a change once, setting a value to what it was does
// not, a frame of a scene where nothing moves changes nothing, and a camera texture's new frame
// counts while its object is active, though not as a change of the scene's objects.
#include <gtest/gtest.h>

#include <functional>

#include "runtime/camera/synthetic_cameras.h"
#include "runtime/widgets/picture.h"
#include "runtime/widgets/widgets.h"
#include "support/test_runtime.h"

namespace {

// Counts how far the runtime's two change counters move while a piece of code runs: one for
// whatever can be seen, one for the scene's objects alone. Scene loads this small tree and lets it
// settle, and countsOf reads both counters before and after a callback. The tests use it for
// single setters, for frames in which nothing happens and for a running camera. Panel is the
// parent of the label and the camera view, so switching it off hides them too.
constexpr const char* kScene = R"({"objects": [
  {"name": "Panel", "components": [{"class": "RectTransform"}, {"class": "Image"},
     {"class": "AspectRatioFitter", "settings": {"aspectMode": "widthSetsHeight", "aspectRatio": 2}}],
   "children": [
     {"name": "Label", "components": [{"class": "RectTransform"}, {"class": "Text", "settings": {"text": "hello"}}]},
     {"name": "View", "components": [{"class": "RectTransform"}, {"class": "RawImage"}]}]}]})";

// The two frames run in the constructor let the changes of the load itself pass, so that they are
// not counted against the first thing measured.
struct Scene {
    Scene() {
        rt.addScene("S", kScene);
        EXPECT_TRUE(rt->loadScene("S"));
        rt->run(2);
    }
    struct Counted {
        std::uint64_t visible = 0, scene = 0;
    };
    // How many changes f counted, in all and of the scene (all but new camera frames).
    Counted countsOf(const std::function<void()>& f) {
        // Only differences are used, so whatever was counted earlier does not matter.
        const Counted before{rt->visibleChanges(), rt->sceneChanges()};
        f();
        return {rt->visibleChanges() - before.visible, rt->sceneChanges() - before.scene};
    }
    std::uint64_t changesOf(const std::function<void()>& f) { return countsOf(f).visible; }
    engine::SceneObject& panel() { return rt.object("Panel"); }

    testing_support::TestRuntime rt{1.0f / 30.0f};
};

TEST(VisibleChangesTest, EachVisibleChangeCountsAndTheSameValueDoesNot) {
    Scene s;
    auto& image = s.rt.component<runtime::RuntimeImage>("Panel");
    auto& text = s.rt.component<runtime::RuntimeText>("Label");
    auto& fitter = s.rt.component<runtime::RuntimeAspectRatioFitter>("Panel");
    auto& raw = s.rt.component<runtime::RuntimeRawImage>("View");
    engine::ObjectRef made;
    // One pixel in a single shared object: setting it again passes the same pointer, which must
    // not count as a new texture.
    const auto picture = std::make_shared<runtime::PixelTexture>(1, 1, std::vector<std::uint8_t>(4, 255));
    struct Case {
        const char* what;
        std::function<void()> change, again;
    };
    // The cases share one scene and build on each other, so their order matters. The first leaves
    // Panel inactive, and the later changes to it and its children must count all the same. The
    // case for alpha alone relies on the red set just before it, and the last destroys the object
    // that "object made" put into made.
    const Case cases[] = {
        {"active flag", [&] { s.panel().setActive(false); }, [&] { s.panel().setActive(false); }},
        {"position",
         [&] {
             s.panel().setLocalPosition({1, 2, 0});
         },
         [&] {
             s.panel().setLocalPosition({1, 2, 0});
         }},
        {"scale",
         [&] {
             s.panel().setLocalScale({2, 2, 1});
         },
         [&] {
             s.panel().setLocalScale({2, 2, 1});
         }},
        {"rotation",
         [&] {
             s.panel().setLocalRotation({0, 0, 90});
         },
         [&] {
             s.panel().setLocalRotation({0, 0, 90});
         }},
        {"colour",
         [&] {
             image.setColor({1, 0, 0, 1});
         },
         [&] {
             image.setColor({1, 0, 0, 1});
         }},
        {"colour's alpha only",
         [&] {
             image.setColor({1, 0, 0, 0.5f});
         },
         [&] {
             image.setColor({1, 0, 0, 0.5f});
         }},
        {"text", [&] { text.setText("bye"); }, [&] { text.setText("bye"); }},
        {"aspect ratio", [&] { fitter.setAspectRatio(3); }, [&] { fitter.setAspectRatio(3); }},
        {"aspect mode", [&] { fitter.setAspectMode(engine::AspectMode::CoverParent); },
         [&] { fitter.setAspectMode(engine::AspectMode::CoverParent); }},
        {"texture", [&] { raw.setTexture(picture); }, [&] { raw.setTexture(picture); }},
        {"screen size", [&] { s.rt->setScreenSize(540, 960); }, [&] { s.rt->setScreenSize(540, 960); }},
        {"object made", [&] { made = s.rt->objects().create(); }, [] {}},
        {"object destroyed",
         [&] {
             s.rt->objects().destroy(made);
             s.rt->step();
         },
         [&] { s.rt->step(); }},
    };
    for (const Case& c : cases) {
        const Scene::Counted counted = s.countsOf(c.change);
        // More than zero, not exactly one: a single action may move the counter several times.
        EXPECT_GT(counted.visible, 0u) << c.what;
        EXPECT_EQ(counted.scene, counted.visible) << c.what << ": a change of the scene";
        EXPECT_EQ(s.changesOf(c.again), 0u) << c.what << " set again";
    }
}

TEST(VisibleChangesTest, AStillSceneChangesNothingFromFrameToFrame) {
    Scene s;
    EXPECT_EQ(s.changesOf([&] { s.rt->run(10); }), 0u);
    // The same scene again still counts, since its objects are replaced by new ones.
    EXPECT_GT(s.changesOf([&] { s.rt->loadScene("S"); }), 0u) << "a scene load";
}

TEST(VisibleChangesTest, ACameraFrameCountsWhileItsObjectIsActive) {
    Scene s;
    runtime::SyntheticCameras cameras(s.rt->runtimeLog());
    runtime::useCameras(s.rt.runtime(), cameras);
    auto texture = cameras.open("Synthetic front", 8, 8);
    texture->play();
    s.rt.component<runtime::RuntimeRawImage>("View").setTexture(texture);
    // Setting the texture is itself a change of the scene, so it and this frame stay outside the
    // count below.
    s.rt->step();
    // 30 frames a second, like the camera: every frame brings a new camera frame.
    const std::uint64_t framesBefore = texture->frameCount();
    const Scene::Counted counted = s.countsOf([&] { s.rt->run(6); });
    EXPECT_GT(texture->frameCount(), framesBefore);
    // Tied to the frames the camera really delivered, not to the six that were run, so the test
    // does not depend on how the two clocks line up.
    EXPECT_EQ(counted.visible, texture->frameCount() - framesBefore) << "one change a camera frame";
    EXPECT_EQ(counted.scene, 0u) << "the scene's objects are as they were";
    // Switches off the parent, not View itself: being active has to be judged through the
    // ancestors. The switch is a change of its own, so it is made before the counting starts.
    s.panel().setActive(false);
    EXPECT_EQ(s.changesOf([&] { s.rt->run(6); }), 0u) << "the view is not shown";
}

}  // namespace
