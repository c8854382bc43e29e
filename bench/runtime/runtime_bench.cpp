// The runtime's per-frame costs: components, delayed calls and routine steps.
#include <benchmark/benchmark.h>

#include <chrono>

#include "support/allocation_counter.h"
#include "support/test_runtime.h"

namespace {

// Counts its own work: a delivered Tick, a resumed Spin and a frame callback each add one to
// ticks, so a benchmark can check or drive any of the three paths with the same class.
class Counter : public engine::Component {
public:
    // A template, so that Spinner can inherit it and be registered through a ClassBuilder of its
    // own type.
    template <class C>
    static void describe(engine::ClassBuilder<C>& c) {
        c.operation("Tick", &Counter::Tick);
        c.routine("Spin", &Counter::Spin);
    }
    void Tick() { ++ticks; }
    engine::Routine Spin() {
        // Never finishes: each resume adds one tick and yields until the next frame, so a running
        // routine costs one step per frame.
        for (;;) {
            ++ticks;
            co_yield engine::nextFrame();
        }
    }
    void later(float seconds) { callLater("Tick", seconds); }
    void spin() { startRoutine("Spin"); }
    int ticks = 0;

protected:
    void onFrame() override { ++ticks; }
};

// Only routines, no per-frame call, so a frame is mostly routine steps.
class Spinner : public Counter {
protected:
    void onFrame() override {}
};

double nanosecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
}

// Builds the scene text: sceneOf(2) gives objects O0 and O1, each with a single component of class
// cls. The comma goes before every object but the first, as JSON allows no trailing one.
std::string sceneOf(int objects, const char* cls = "Counter") {
    std::string json = R"({"objects": [)";
    for (int i = 0; i < objects; ++i)
        json += std::string(i ? "," : "") + R"({"name": "O)" + std::to_string(i) + R"(", "components": [{"class": ")" +
                cls + R"("}]})";
    return json + "]}";
}

// A steady frame of 1,000 components; reports ns per component and allocations per frame.
void BM_FrameOf1000Components(benchmark::State& state) {
    testing_support::TestRuntime rt(1.0f / 60.0f);
    rt.classes().add<Counter>("Counter");
    rt.addScene("S", sceneOf(1000));
    rt->loadScene("S");
    // Loading and the first frames' work are done before the counter and the clock are read.
    rt->run(3);
    const auto before = bench_support::allocationCount();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) rt->step();
    const double frames = static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] = static_cast<double>(bench_support::allocationCount() - before) / frames;
    // The 1000 must match the object count given to sceneOf, as each object holds one component.
    state.counters["ns_per_component"] = nanosecondsSince(start) / (frames * 1000);
}
BENCHMARK(BM_FrameOf1000Components);

// Scheduling one delayed call and delivering it, with N others pending far in the future.
void BM_DelayedCall(benchmark::State& state) {
    Counter owner;
    const engine::OperationInfo tick{"Tick", engine::ArgKind::None, [](engine::Component& c, const engine::Value&) {
                                         static_cast<Counter&>(c).Tick();
                                     }};
    // Resolves every handle to the one owner and calls it active, so no world lookup is measured
    // and the handle {1, 1} below needs no real object.
    struct OneOwner final : runtime::SchedulerHost {
        engine::Component* owner;
        engine::Component* liveComponent(engine::Handle) const override { return owner; }
        bool isActiveInHierarchy(engine::Handle) const override { return true; }
        void reportFailure(engine::Component&, std::string_view, const std::exception&) override {}
    } host;
    host.owner = &owner;
    runtime::Scheduler scheduler(host);
    // These fall due from 1,000,000 seconds on. The loop moves time by 0.001 a pass, so it would
    // need about a billion passes to reach them.
    for (int64_t i = 0; i < state.range(0); ++i) scheduler.callLater({1, 1}, tick, 1e6 + static_cast<double>(i));
    double now = 0.0;
    for (auto _ : state) {
        now += 0.001;
        scheduler.callLater({1, 1}, tick, now);
        scheduler.deliverDue(now);
    }
    // Each pass schedules one call due at now and delivers up to now, so ticks must equal the
    // iterations.
    if (owner.ticks != static_cast<int>(state.iterations())) state.SkipWithError("a call went missing");
}
BENCHMARK(BM_DelayedCall)->Arg(1000)->Arg(100000);

// One routine step, measured over 1,000 running routines (the frame's own cost included).
void BM_RoutineStep(benchmark::State& state) {
    testing_support::TestRuntime rt(1.0f / 60.0f);
    rt.classes().add<Spinner>("Spinner");
    rt.addScene("S", sceneOf(1000, "Spinner"));
    rt->loadScene("S");
    rt->step();
    rt->world().forEachObject([](runtime::ObjectNode& node) { node.requireComponent<Spinner>().spin(); });
    // The routines' start falls in this frame, outside the timing.
    rt->step();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) rt->step();
    state.counters["ns_per_step_incl_frame"] =
        nanosecondsSince(start) / (static_cast<double>(state.iterations()) * 1000);
}
BENCHMARK(BM_RoutineStep);

}  // namespace

BENCHMARK_MAIN();
