// Lifecycle order, per-frame rules, deferred destruction and scene loads.
#include <gtest/gtest.h>

#include "support/test_runtime.h"

using testing_support::TestRuntime;

namespace {

// Steps a runtime through whole frames and compares the exact sequence of lifecycle calls that
// Probe components append to one shared list. Tests write their scenes as JSON, register them by
// name, then load them at once with loadScene or request them through scenes().load, which takes
// effect at the end of a step. The list is a global because the runtime constructs the probes
// itself, so SetUp empties it before each test and a test clears it again to look at one phase
// alone.
std::vector<std::string> calls;

// Records its lifecycle calls as "name:call".
class Probe : public engine::Component {
public:
    std::string label;
    // Cleared by the first frame that acts on it, so a probe makes one child and not one per
    // frame.
    bool spawnOnFrame = false;
    bool destroySelfOnFrame = false;

    static void describe(engine::ClassBuilder<Probe>& c) {
        c.setting("label", &Probe::label);
        c.setting("spawnOnFrame", &Probe::spawnOnFrame);
        c.setting("destroySelfOnFrame", &Probe::destroySelfOnFrame);
        c.operation("ping", &Probe::ping);
        c.operation("say", &Probe::say);
    }
    void ping() { calls.push_back(label + ":ping"); }
    void say(std::string text) { calls.push_back(label + ":say " + text); }

protected:
    void onCreate() override { calls.push_back(label + ":create"); }
    void onFirstFrame() override { calls.push_back(label + ":first"); }
    void onFrame() override {
        calls.push_back(label + ":frame");
        if (spawnOnFrame) {
            spawnOnFrame = false;
            engine::ObjectRef o = engine().objects().create("Spawned", false);
            // onCreate runs inside addComponent, before the label below is set, so the child
            // records ":create" with an empty label and "child:..." from then on. The cast holds
            // only while "Probe" is registered to this class, as SetUp does.
            auto* spawned = static_cast<Probe*>(runtimeOf().addComponent(o, "Probe"));
            spawned->label = "child";
        }
        // The object is looked up by its name to get a handle, so the name has to be unique in the
        // scene. destroy only requests the removal: the rest of the frame still runs.
        if (destroySelfOnFrame) engine().objects().destroy(engine().objects().find(object().name()));
    }
    void onDestroy() override { calls.push_back(label + ":destroy"); }

    runtime::Runtime& runtimeOf() { return static_cast<runtime::Runtime&>(engine()); }
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override {
        calls.clear();
        // Scenes name component classes by string, so the class must be registered before a test
        // loads one.
        rt.classes().add<Probe>("Probe");
    }
    TestRuntime rt;
};

TEST_F(LifecycleTest, CallsComeInOrderAndSkipInactiveObjects) {
    rt.addScene("S", R"({"objects": [
        {"name": "A", "components": [{"class": "Probe", "settings": {"label": "a"}}]},
        {"name": "Parent", "active": false, "children": [
            {"name": "B", "components": [{"class": "Probe", "settings": {"label": "b"}}]}]}]})");
    ASSERT_TRUE(rt->loadScene("S"));
    // Creation does not depend on being active: B gets its create call under an inactive parent,
    // and only its first and frame calls wait.
    EXPECT_EQ(calls, (std::vector<std::string>{"a:create", "b:create"}));
    calls.clear();
    rt->run(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a:first", "a:frame", "a:frame"}));

    calls.clear();
    rt.object("Parent").setActive(true);  // B is active itself; now its parent is too
    rt->step();
    // The first-frame calls of a step run before its frame calls, so b:first comes ahead of
    // a:frame although A stands before B in the scene.
    EXPECT_EQ(calls, (std::vector<std::string>{"b:first", "a:frame", "b:frame"}));
}

TEST_F(LifecycleTest, ComponentMadeDuringAFrameStartsOnTheNextFrameExactlyOnce) {
    rt.addScene("S", R"({"objects": [{"name": "A", "components": [
        {"class": "Probe", "settings": {"label": "a", "spawnOnFrame": true}}]}]})");
    ASSERT_TRUE(rt->loadScene("S"));
    rt->run(3);
    // The load gives a:create. Step 1 gives a:first, a:frame and the child's unlabelled create;
    // step 2 gives child:first, a:frame, child:frame; step 3 gives the two frame calls alone.
    EXPECT_EQ(calls, (std::vector<std::string>{"a:create", "a:first", "a:frame", ":create", "child:first", "a:frame",
                                               "child:frame", "a:frame", "child:frame"}));
}

TEST_F(LifecycleTest, DestructionWaitsForTheEndOfTheFrame) {
    rt.addScene("S", R"({"objects": [
        {"name": "A", "components": [{"class": "Probe", "settings": {"label": "a", "destroySelfOnFrame": true}}]},
        {"name": "B", "components": [{"class": "Probe", "settings": {"label": "b"}}]}]})");
    ASSERT_TRUE(rt->loadScene("S"));
    engine::ObjectRef a = rt->objects().find("A");
    rt->step();
    // B still gets its frame after A has asked to be destroyed; a:destroy comes last.
    EXPECT_EQ(calls, (std::vector<std::string>{"a:create", "b:create", "a:first", "b:first", "a:frame", "b:frame",
                                               "a:destroy"}));
    EXPECT_FALSE(a) << "a handle to a destroyed object reads as empty";
    EXPECT_THROW(a->name(), engine::NullReference);
}

TEST_F(LifecycleTest, SceneLoadIsDeferredAndReplacesEverythingButPersistentObjects) {
    rt.addScene("One",
                R"({"objects": [{"name": "A", "components": [{"class": "Probe", "settings": {"label": "one"}}]}]})");
    rt.addScene("Two",
                R"({"objects": [{"name": "B", "components": [{"class": "Probe", "settings": {"label": "two"}}]}]})");
    ASSERT_TRUE(rt->loadScene("One"));
    // The second argument makes the object persistent, which is what lets it outlive the scene
    // change below.
    engine::ObjectRef kept = rt->objects().create("Kept", true);
    rt->step();
    calls.clear();

    rt->scenes().load("Two");
    EXPECT_EQ(rt->scenes().activeSceneName(), "One") << "nothing changes before the frame ends";
    rt->step();
    // The old scene finishes its frame, is destroyed, and the new one is created, all in one step.
    // There is no two:first yet, since that waits for the next step.
    EXPECT_EQ(calls, (std::vector<std::string>{"one:frame", "one:destroy", "two:create"}));
    EXPECT_EQ(rt->scenes().activeSceneName(), "Two");
    EXPECT_TRUE(kept);
    EXPECT_FALSE(rt->objects().find("A"));
}

TEST_F(LifecycleTest, AClosedSceneLoadGateHoldsTheLoadAndTheSceneRunsOnUntilItOpens) {
    rt.addScene("One",
                R"({"objects": [{"name": "A", "components": [{"class": "Probe", "settings": {"label": "one"}}]}]})");
    rt.addScene("Two",
                R"({"objects": [{"name": "B", "components": [{"class": "Probe", "settings": {"label": "two"}}]}]})");
    bool ready = false;
    int asked = 0;
    rt->setSceneLoadGate([&] {
        ++asked;
        return ready;
    });
    ASSERT_TRUE(rt->loadScene("One")) << "a load at once is not held";
    rt->step();
    EXPECT_EQ(asked, 0) << "asked only while a load is requested";

    rt->scenes().load("Two");
    rt->run(3);
    // The gate is asked once per step while the load is pending, so three steps make three
    // questions.
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(rt->scenes().activeSceneName(), "One");
    calls.clear();
    ready = true;
    // The request made before is still held, so opening the gate is enough and load is not called
    // again.
    rt->step();
    EXPECT_EQ(calls, (std::vector<std::string>{"one:frame", "one:destroy", "two:create"}));
    EXPECT_EQ(rt->scenes().activeSceneName(), "Two");
}

TEST_F(LifecycleTest, UnknownSceneNameIsAnErrorAndChangesNothing) {
    rt.addScene("One", R"({"objects": [{"name": "A"}]})");
    ASSERT_TRUE(rt->loadScene("One"));
    // The name is looked up in the scene list and not taken as a path. The failure is reported as
    // an error and does not throw.
    rt->scenes().load("../One");
    rt->step();
    EXPECT_EQ(rt.errors(), (std::vector<std::string>{R"(scene "../One" is not in the app's scene list)"}));
    EXPECT_EQ(rt->scenes().activeSceneName(), "One");
    EXPECT_TRUE(rt->objects().find("A"));
}

TEST_F(LifecycleTest, ButtonsRunTheirBindingsInOrder) {
    rt.addScene("S", R"({"objects": [
        {"name": "Target", "components": [{"class": "Probe", "settings": {"label": "t"}}]},
        {"name": "Panel"},
        {"name": "Press", "components": [{"class": "Button", "onClick": [
            {"object": "Target", "class": "Probe", "operation": "say", "argument": "hello"},
            {"object": "Panel", "operation": "setActive", "argument": false},
            {"object": "Target", "class": "Probe", "operation": "ping"}]}]}]})");
    ASSERT_TRUE(rt->loadScene("S"));
    calls.clear();
    EXPECT_TRUE(rt->press("Press"));
    EXPECT_EQ(calls, (std::vector<std::string>{"t:say hello", "t:ping"}));
    // The setActive binding names no class, so it acts on the object itself. It leaves no entry in
    // calls and is therefore checked here.
    EXPECT_FALSE(rt.object("Panel").activeSelf());
    EXPECT_FALSE(rt->press("Nobody"));
}

}  // namespace
