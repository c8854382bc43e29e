// Hours of frame time over the simulated networks with every load failing: reloads keep coming,
// at most one is pending per flow, and memory stays flat.
#include <gtest/gtest.h>
#include <malloc.h>

#include <atomic>

#include "ads/ads_manger.h"
#include "ads/classes.h"
#include "ads_fixture.h"
#include "adsim/install_ads.h"
#include "adsim/simulated_ads.h"

namespace ads_testing {
namespace {

#if defined(__GLIBC__)
std::size_t heapInUse() { return mallinfo2().uordblks; }
#else
// Emscripten's malloc has only the older mallinfo (int fields: enough for a test's heap).
std::size_t heapInUse() { return static_cast<std::size_t>(mallinfo().uordblks); }
#endif

TEST(AdsSoak, ThreadedHoursOfFailingLoadsKeepOneReloadPerFlowAndFlatMemory) {
    testing_support::TestRuntime rt{0.5f};
    ads::addClasses(rt.classes());
    adsim::addClasses(rt.classes());
    rt.addScene("Ads", adsScene(kUnitSettings));
    rt->runtimeLog().keepEntries(false);  // memory is what this test watches
    adsim::AdNetworkSettings offline;
    offline.firstSdk.defaultUnit =
        adsim::UnitBehaviour{.fillRate = 0.0, .loadLatencySeconds = 1.0, .loadErrorCode = ads::kErrorNetwork};
    offline.secondSdk.interstitial = offline.firstSdk.defaultUnit;
    adsim::SimulatedAds ads(rt.runtime(), offline,
                            ads::AdDeployment{"fakecall-soak-key_" + std::string(68, 's'), "00000000000000ff"});
    adsim::installAds(rt.runtime(), ads);
    std::atomic<int> interstitialFailures = 0, rewardedFailures = 0;
    ads::Subscription countInterstitials = ads.firstSdk().events().interstitialLoadFailed.subscribe(
        [&](const std::string&, int) { ++interstitialFailures; });
    ads::Subscription countRewarded =
        ads.firstSdk().events().rewardedAdLoadFailed.subscribe([&](const std::string&, int) { ++rewardedFailures; });

    ASSERT_TRUE(rt->loadScene("Ads"));
    rt->run(2);
    rt.component<ads::AdsManger>("Ads").initializeRewardedAds();

    std::size_t mostPending = 0;
    auto runHour = [&] {
        for (int frame = 0; frame < 7200; ++frame) {
            rt->step();
            ads.waitUntilDelivered();
            mostPending = std::max(mostPending, rt->pendingDelayedCalls());
        }
    };
    runHour();
    const std::size_t heapAfterFirstHour = heapInUse();
    interstitialFailures = 0;
    rewardedFailures = 0;
    runHour();
    runHour();

    EXPECT_LE(mostPending, 2u) << "one interstitial reload and one rewarded reload at most";
    // A round: the 64 s back-off, the 1 s load latency and a frame or two of hand-over.
    constexpr int kRoundsInTwoHours = 2 * 3600 / 66;
    EXPECT_GE(interstitialFailures, 3 * kRoundsInTwoHours) << "three units reloaded every round";
    EXPECT_GE(rewardedFailures, kRoundsInTwoHours);
    EXPECT_LT(heapInUse(), heapAfterFirstHour + 64 * 1024);
}

}  // namespace
}  // namespace ads_testing
