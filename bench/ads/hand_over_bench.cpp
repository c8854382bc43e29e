// Handing a first-SDK event to the frame loop: the SDK raises it, the manager's handler posts
// its work, the frame loop drains and runs it. Target: under 1 µs per event and no allocation
// in steady state (allocs_per_event, counted by bench/support's allocation counter).
#include <benchmark/benchmark.h>

#include <atomic>
#include <thread>

#include "ads/ads_manger.h"
#include "ads/classes.h"
#include "adsim/recording_first_sdk.h"
#include "adsim/recording_second_sdk.h"
#include "platform/ads/deployment.h"
#include "support/allocation_counter.h"
#include "support/test_runtime.h"

namespace {

// A started manager whose interstitial handlers are subscribed to a recording first SDK.
struct Setup {
    Setup() {
        ads::addClasses(rt.classes());
        rt.addScene("Ads", R"({"objects": [{"name": "Ads", "components": [{"class": "AdsManger", "settings":
            {"mySdkKey": "k", "BanneradUnitId": "b", "maxInter1": "u1", "maxInter2": "u2", "maxInter3": "u3"}}]}]})");
        second.emplace(rt->objects());
        rt->provide<ads::FirstSdk>(first);
        rt->provide<ads::SecondSdk>(*second);
        rt->runtimeLog().keepEntries(false);
        rt->loadScene("Ads");
        rt->run(2);
        rt.component<ads::AdsManger>("Ads").initializeInterstitialAds();
    }
    runtime::MainThreadQueue& queue() { return static_cast<runtime::MainThreadQueue&>(rt->mainThread()); }
    void raise() { first.events().interstitialLoaded.raise(unit); }

    testing_support::TestRuntime rt{0.1f};
    adsim::RecordingFirstSdk first;
    std::optional<adsim::RecordingSecondSdk> second;
    const std::string unit = "a-unit-identifier-longer-than-small-strings";
};

void reportAllocations(benchmark::State& state, std::uint64_t before) {
    state.counters["allocs_per_event"] = benchmark::Counter(
        static_cast<double>(bench_support::allocationCount() - before) / static_cast<double>(state.iterations()));
}

// Raise and drain on one thread: the whole path's cost per event.
void BM_EventToFrameLoop(benchmark::State& state) {
    Setup s;
    for (int i = 0; i < 4096; ++i) s.raise();  // the queue grows to its peak once
    s.queue().drain();
    const std::uint64_t before = bench_support::allocationCount();
    int batch = 0;
    for (auto _ : state) {
        s.raise();
        if (++batch == 64) {
            s.queue().drain();
            batch = 0;
        }
    }
    s.queue().drain();
    reportAllocations(state, before);
}
BENCHMARK(BM_EventToFrameLoop);

// Raised on this thread (the SDK's) while another thread drains as the frame loop does.
void BM_EventToFrameLoopFromSdkThread(benchmark::State& state) {
    Setup s;
    for (int i = 0; i < 4096; ++i) s.raise();
    s.queue().drain();
    std::atomic<bool> stop = false;
    std::thread frameLoop([&] {
        while (!stop.load(std::memory_order_relaxed)) s.queue().drain();
    });
    const std::uint64_t before = bench_support::allocationCount();
    for (auto _ : state) s.raise();
    reportAllocations(state, before);
    stop = true;
    frameLoop.join();
    s.queue().drain();
}
BENCHMARK(BM_EventToFrameLoopFromSdkThread);

}  // namespace

BENCHMARK_MAIN();
