// The first SDK's events arrive on its own thread and are handled in the frame loop; a destroyed
// manager is never called. Tests whose names hold "Threaded" are the thread-sanitizer run's.
#include <atomic>

#include "ads_fixture.h"

namespace ads_testing {
namespace {

using ThreadsTest = AdsFixture;

// Checks the hand-over between the SDK's thread and the frame loop: raising an event only queues
// work, and the next step carries it out on the main thread. The other tests destroy the manager
// by loading another scene, while events are still streaming in or already queued, and check that
// no handler, call or delayed reload of it remains. Call lists, pending delayed calls and handler
// counts are the evidence.
TEST_F(ThreadsTest, ThreadedEventsAreHandledInTheNextFrameOnTheMainThread) {
    startInitialised();
    onSdkThread([this] {
        first.events().interstitialLoadFailed.raise("u3", ads::kErrorNoFill);
        first.events().interstitialDisplayed.raise("u2", ads::AdInfo{});
        first.events().interstitialHidden.raise("u2");
    });
    EXPECT_EQ(rt->pendingDelayedCalls(), 0u) << "nothing of the manager ran on the SDK's thread";
    EXPECT_TRUE(first.calls().empty());
    EXPECT_TRUE(rt.infos().empty());

    rt->step();
    // The delayed retry of the failed u3 load. The closed ad's three reloads are made at once and
    // are not counted here.
    EXPECT_EQ(rt->pendingDelayedCalls(), 1u);
    EXPECT_EQ(rt.infos(), Calls{"Dispayeeedu2"});
    EXPECT_EQ(first.calls(), (Calls{"loadInterstitial(u3)", "loadInterstitial(u2)", "loadInterstitial(u1)"}));
    // The set holds one thread, this one, so no SDK call was made from the raising thread.
    EXPECT_EQ(first.callingThreads(), std::set{std::this_thread::get_id()});
}

TEST_F(ThreadsTest, ThreadedStreamOfEventsWhileTheManagerIsDestroyedNeverReachesIt) {
    startInitialised();
    manager().initializeRewardedAds();
    // Shared by both threads, so it must be atomic.
    std::atomic<bool> stop = false;
    std::thread sdk([this, &stop] {
        while (!stop) {
            first.events().interstitialLoadFailed.raise("u1", ads::kErrorNoFill);
            first.events().rewardedAdDisplayFailed.raise("r", ads::kErrorDisplayFailed);
        }
    });
    rt->run(3);
    ASSERT_TRUE(rt->loadScene("Other"));  // handlers removed; work posted before stays queued
    // From here on a recorded call could only come from the destroyed manager.
    clearCalls();
    rt->run(3);
    stop = true;
    // Joining before the last step means that nothing new is queued, and the step runs whatever
    // was posted before.
    sdk.join();
    rt->step();
    EXPECT_TRUE(first.calls().empty());
    EXPECT_EQ(rt->pendingDelayedCalls(), 0u);
    EXPECT_TRUE(rt.errors().empty());
}

TEST_F(ThreadsTest, DestroyedManagerLeavesNoHandlerWithEitherSdk) {
    startInitialised();
    manager().initializeRewardedAds();
    // Called twice so that handlers from a repeated initialisation must be gone as well.
    manager().initializeRewardedAds();
    first.events().interstitialHidden.raise("u3");  // queued for the frame loop, not yet handled
    ASSERT_TRUE(rt->loadScene("Other"));
    // The static pointer is cleared with the manager and does not dangle.
    EXPECT_EQ(ads::AdsManger::Instance, nullptr);

    ads::FirstSdkEvents& e = first.events();
    for (std::size_t handlers :
         {e.initialized.handlerCount(), e.interstitialLoaded.handlerCount(), e.interstitialLoadFailed.handlerCount(),
          e.interstitialDisplayed.handlerCount(), e.interstitialDisplayFailed.handlerCount(),
          e.interstitialHidden.handlerCount(), e.rewardedAdLoaded.handlerCount(), e.rewardedAdLoadFailed.handlerCount(),
          e.rewardedAdDisplayFailed.handlerCount(), e.rewardedAdDisplayed.handlerCount(),
          e.rewardedAdClicked.handlerCount(), e.rewardedAdHidden.handlerCount(),
          e.rewardedAdReceivedReward.handlerCount(), e.rewardedAdReceivedRewardWithInfo.handlerCount(),
          second->events().interstitialShowFailed.handlerCount()})
        EXPECT_EQ(handlers, 0u);

    clearCalls();
    rt->step();  // the queued close finds no manager
    // Handled directly within the raise, so no step is needed before the check.
    second->events().interstitialShowFailed.raise(ads::SecondSdkError{});
    EXPECT_TRUE(first.calls().empty());
    EXPECT_TRUE(second->calls().empty());
}

}  // namespace
}  // namespace ads_testing
