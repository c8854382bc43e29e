// The manager over the simulated networks, as the app runs it: an interstitial shown, seen and
// closed; a chain of failed displays that ends.
#include <atomic>

#include "ads_fixture.h"
#include "adsim/install_ads.h"
#include "adsim/simulated_ads.h"

namespace ads_testing {
namespace {

// Runs the real manager against simulated ad networks instead of recording fakes, so that loads
// take time, displays can fail and the result is visible on a simulated screen. Installing
// registers the classes, builds the networks and loads the scene; afterwards the tests advance
// time in frames and wait for the networks' events between them. One test follows an interstitial
// from show to reload, the other a chain of failures to its end.
class OverSimulatedNetworks : public ::testing::Test {
public:
    void install(adsim::UnitBehaviour units) {
        ads::addClasses(rt.classes());
        adsim::addClasses(rt.classes());
        rt.addScene("Ads", adsScene(kUnitSettings));
        adsim::AdNetworkSettings settings;
        settings.firstSdk.defaultUnit = units;
        // The key must have 86 characters: 18 in the prefix and 68 repeated letters.
        network.emplace(rt.runtime(), settings,
                        ads::AdDeployment{"fakecall-test-key_" + std::string(68, 't'), "00000000000000cd"});
        adsim::installAds(rt.runtime(), *network);
        ASSERT_TRUE(rt->loadScene("Ads"));
        runFor(3.0);  // start-up, initialisation, loads
    }
    // Advances whole frames until the time is reached; with frames of 0.25 s, 3 s take 12 steps.
    void runFor(double seconds) {
        const double end = rt->time().now() + seconds;
        while (rt->time().now() < end) {
            rt->step();
            // Events come from another thread. Waiting for them in each frame keeps the outcome
            // independent of thread timing.
            network->waitUntilDelivered();
        }
    }
    ads::AdsManger& manager() { return rt.component<ads::AdsManger>("Ads"); }

    testing_support::TestRuntime rt{0.25f};
    // Declared after the runtime it is built on, so it is destroyed first.
    std::optional<adsim::SimulatedAds> network;
};

TEST_F(OverSimulatedNetworks, AnInterstitialIsShownSeenClosedAndReplaced) {
    install(adsim::UnitBehaviour{.loadLatencySeconds = 0.5});
    manager().showBanner();
    manager().showInterstitial();
    runFor(0.5);
    const adsim::AdScreen screen = network->screen();
    ASSERT_TRUE(screen.fullScreen);
    EXPECT_EQ(screen.fullScreen->detail, "u3");
    ASSERT_TRUE(screen.banner) << "set up when the SDK was initialised";
    EXPECT_EQ(screen.banner->label, "00000000000000cd");
    EXPECT_EQ(rt.infos(), (Calls{"show banner", "Dispayeeedu3"}));

    network->tap(adsim::kCloseControl.x + 0.01f, adsim::kCloseControl.y + 0.01f);
    // Longer than the 0.5 s load latency, so the reload begun by the close can finish.
    runFor(1.0);
    EXPECT_FALSE(network->screen().fullScreen);
    EXPECT_TRUE(network->firstSdk().isInterstitialReady("u3")) << "reloaded after the close";
    EXPECT_TRUE(rt.errors().empty());
    EXPECT_TRUE(rt.warnings().empty());
}

TEST_F(OverSimulatedNetworks, FailedDisplaysFallBackUntilNothingReadyIsLeft) {
    install(adsim::UnitBehaviour{.loadLatencySeconds = 0.5, .displayFailureRate = 1.0});
    // Atomic because the handler counts on the thread that raises the event, not in the frame
    // loop.
    std::atomic<int> displayFailures = 0;
    ads::Subscription count = network->firstSdk().events().interstitialDisplayFailed.subscribe(
        [&](const std::string&, const ads::ErrorInfo&, const ads::AdInfo&) { ++displayFailures; });
    manager().showInterstitial();  // unit 3 fails, then 2, then 1; unit 1 is used up and not shown again
    runFor(10.0);
    // One failure per unit: after u1 fails it is asked for again, but its load is used up, so no
    // fourth show follows.
    EXPECT_EQ(displayFailures, 3);
    EXPECT_FALSE(network->screen().fullScreen);
    for (const char* unit : {"u3", "u2", "u1"})
        EXPECT_TRUE(network->firstSdk().isInterstitialReady(unit))
            << unit << ": the chain ended and the units were reloaded";
    EXPECT_EQ(rt->pendingDelayedCalls(), 0u);
}

}  // namespace
}  // namespace ads_testing
