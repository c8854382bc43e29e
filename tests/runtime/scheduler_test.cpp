// Delayed calls and frame-stepped routines: timing, names, and death with their component.
#include <gtest/gtest.h>

#include "support/test_runtime.h"

using testing_support::TestRuntime;

namespace {

// Drives a real runtime frame by frame and judges the scheduler by what a test component writes
// into this shared list. Timed registers its methods under names, and its later, start and stop
// hand such names to the engine, so the lookup by name is exercised too. SchedulerTest loads a
// scene with one Timed and steps once; the tests then queue work, advance frames where needed, and
// compare the list, the logged errors or the amount of work still held. The list outlives the
// fixtures, so SetUp has to empty it.
std::vector<std::string> events;

class Timed : public engine::Component {
public:
    static void describe(engine::ClassBuilder<Timed>& c) {
        c.operation("Tick", &Timed::Tick);
        c.operation("Takes", &Timed::Takes);
        c.routine("Count", &Timed::Count);
        c.routine("Once", &Timed::Once);
        c.routine("Fails", &Timed::Fails);
    }
    void later(const char* op, float s) { callLater(op, s); }
    void start(const char* name, engine::Value v) { startRoutine(name, std::move(v)); }
    void stop(const char* name) { stopRoutines(name); }

    // App time in whole tenths: adding 0.5 before the cast rounds, so a clock a hair under 0.4
    // still gives tick@4 and not tick@3.
    void Tick() { events.push_back("tick@" + std::to_string(static_cast<int>(engine().time().now() * 10 + 0.5))); }
    // Registered like Tick, but its parameter makes it unfit for a delayed call, which has no
    // argument to pass.
    void Takes(float) {}

    // A limit of n logs n counts, the first within the start call itself, and "count done" on the
    // nth frame after it.
    engine::Routine Count(float limit) {
        for (int i = 0; i < static_cast<int>(limit); ++i) {
            events.push_back("count " + std::to_string(i));
            co_yield engine::nextFrame();
        }
        events.push_back("count done");
    }
    engine::Routine Once() {
        events.push_back("once 1");
        co_yield engine::waitSeconds(0.0f);
        events.push_back("once 2");
    }
    engine::Routine Fails() {
        co_yield engine::nextFrame();
        throw engine::NullReference("scene object");
    }
};

class SchedulerTest : public ::testing::Test {
protected:
    void SetUp() override {
        events.clear();
        rt.classes().add<Timed>("Timed");
        rt.addScene("S", R"({"objects": [{"name": "T", "components": [{"class": "Timed"}]}]})");
        rt.addScene("Other", R"({"objects": []})");
        rt.addScene("Two", R"({"objects": [{"name": "A", "components": [{"class": "Timed"}]},
                                           {"name": "B", "components": [{"class": "Timed"}]}]})");
        ASSERT_TRUE(rt->loadScene("S"));
        rt->step();  // app time 0.1
    }
    Timed& timed() { return rt.component<Timed>("T"); }
    TestRuntime rt;  // 0.1 s frames
};

TEST_F(SchedulerTest, DelayedCallsArriveInDueOrderAndEveryRequestCounts) {
    timed().later("Tick", 0.3f);
    timed().later("Tick", 0.1f);
    timed().later("Tick", 0.1f);
    // The clock stands at 0.1, so these frames are 0.2, 0.3, 0.4 and 0.5. Both delays of 0.1 fall
    // due at 0.2 and are not merged; the 0.3 falls due at 0.4 although it was asked for first.
    rt->run(4);
    EXPECT_EQ(events, (std::vector<std::string>{"tick@2", "tick@2", "tick@4"}));
    EXPECT_EQ(rt->pendingDelayedCalls(), 0u);
}

TEST_F(SchedulerTest, UnknownOperationIsALoggedErrorAtTheCall) {
    timed().later("Nope", 1.0f);
    timed().later("Takes", 1.0f);
    timed().start("Nope", {});
    timed().start("Count", std::string("three"));
    EXPECT_EQ(rt.errors(), (std::vector<std::string>{R"(Timed: no operation "Nope" without argument to call later)",
                                                     R"(Timed: no operation "Takes" without argument to call later)",
                                                     R"(Timed: no routine "Nope" to start)",
                                                     R"(Timed: routine "Count" takes number, not text)"}));
    EXPECT_EQ(rt->pendingDelayedCalls(), 0u);
}

TEST_F(SchedulerTest, RoutineRunsFirstStepAtStartThenOnePerFrame) {
    timed().start("Count", 2.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"count 0"}));
    rt->step();
    rt->step();
    // One frame more than the routine needs: a finished routine must add nothing.
    rt->step();
    EXPECT_EQ(events, (std::vector<std::string>{"count 0", "count 1", "count done"}));
    EXPECT_EQ(rt->runningRoutines(), 0u);
}

TEST_F(SchedulerTest, WaitOfZeroSecondsResumesOnTheNextFrameNotTheSame) {
    timed().start("Once", {});
    EXPECT_EQ(events, (std::vector<std::string>{"once 1"}));
    rt->step();
    EXPECT_EQ(events, (std::vector<std::string>{"once 1", "once 2"}));
}

TEST_F(SchedulerTest, StopByNameOnlyStopsThatName) {
    timed().start("Count", 10.0f);
    timed().start("Once", {});
    timed().stop("Count");
    rt->run(2);
    EXPECT_EQ(events, (std::vector<std::string>{"count 0", "once 1", "once 2"}));
}

TEST_F(SchedulerTest, RaisedErrorEndsTheRoutineWithALoggedError) {
    timed().start("Fails", {});
    // The throw comes in the first frame; the second shows that the ended routine is not resumed
    // and logs no second error.
    rt->run(2);
    EXPECT_EQ(rt.errors(), (std::vector<std::string>{R"(Timed.Fails on "T": null reference: scene object)"}));
    EXPECT_EQ(rt->runningRoutines(), 0u);
}

TEST_F(SchedulerTest, SceneLoadDropsPendingCallsAndRoutinesOfItsComponents) {
    timed().later("Tick", 0.5f);
    timed().start("Count", 100.0f);
    // The load takes effect during the run, not here: the first frame still resumes Count, which
    // gives "count 1", before the components go. Tick, due at 0.6, never arrives.
    rt->scenes().load("Other");
    rt->run(10);
    EXPECT_EQ(events, (std::vector<std::string>{"count 0", "count 1"}));
    EXPECT_EQ(rt->pendingDelayedCalls(), 0u);
    EXPECT_EQ(rt->runningRoutines(), 0u);
}

TEST_F(SchedulerTest, AStopReachesOnlyItsOwnerAlsoAfterItsSlotIsReused) {
    for (int load = 0; load < 2; ++load) {  // the second load gives the new components the slots of the first
        ASSERT_TRUE(rt->loadScene("Two"));
        events.clear();
        rt.component<Timed>("A").start("Count", 3.0f);
        rt.component<Timed>("B").start("Once", {});
        rt.component<Timed>("B").stop("Count");  // B runs no Count: nothing to stop
        rt->step();
        // Count has a limit of 3 and waits after "count 1", so a missed stop would show as "count
        // 2" in the run below.
        rt.component<Timed>("A").stop("Count");
        rt.component<Timed>("A").start("Count", 1.0f);  // a new one in the stopped one's place
        rt->run(3);
        EXPECT_EQ(events, (std::vector<std::string>{"count 0", "once 1", "count 1", "once 2", "count 0", "count done"}))
            << "load " << load;
        EXPECT_EQ(rt->runningRoutines(), 0u);
    }
}

}  // namespace
