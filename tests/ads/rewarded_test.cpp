// The rewarded flow: showing or requesting, the reload after a failed display, and the events
// that change nothing.
#include "ads_fixture.h"

namespace ads_testing {
namespace {

using RewardedTest = AdsFixture;

// Checks the rewarded ad's path: a show request either shows a ready ad or asks for a load, and
// failures lead to reloads. The handlers exist only after the separate rewarded initialisation, so
// the tests that raise events call it first, except the one that proves its absence. Reload delays
// are checked by advancing frame time and counting calls.
TEST_F(RewardedTest, ShowsWhenReadyElseRequestsOneLoad) {
    start();
    for (bool ready : {true, false}) {
        first.clearCalls();
        first.setRewardedAdReady("r", ready);
        manager().showRewardedVideo();
        EXPECT_EQ(first.calls(), (Calls{"isRewardedAdReady(r)", ready ? "showRewardedAd(r)" : "loadRewardedAd(r)"}));
    }
}

TEST_F(RewardedTest, FailedDisplayLoadsAtOnceAndKeepsTheCounter) {
    start();
    manager().initializeRewardedAds();
    first.events().rewardedAdLoadFailed.raise("r", ads::kErrorNoFill);  // counter 1: reload after 2 s
    rt->step();
    clearCalls();

    // A failed display loads without delay and does not cancel the reload already pending from the
    // failed load.
    first.events().rewardedAdDisplayFailed.raise("r", ads::kErrorDisplayFailed);
    rt->step();
    EXPECT_EQ(first.calls(), Calls{"loadRewardedAd(r)"});
    // The step above and these 1.75 s together make the 2 s, so the second load here is the
    // delayed one.
    rt->runFor(1.75);  // the pending reload
    EXPECT_EQ(first.calls().size(), 2u);

    first.events().rewardedAdLoadFailed.raise("r", ads::kErrorNoFill);  // counter 2: 4 s, had it kept its value
    rt->step();
    // Had the failed display reset the counter, the delay would be 2 s again and a third load
    // would already show here. The next frame completes the 4 s.
    rt->runFor(3.75);
    EXPECT_EQ(first.calls().size(), 2u);
    rt->step();
    EXPECT_EQ(first.calls().size(), 3u);
}

TEST_F(RewardedTest, RewardsClicksAndClosesChangeNothing) {
    startInitialised();
    manager().initializeRewardedAds();
    clearCalls();
    // Compared at the end, so a handler that merely wrote a log line would also fail the test.
    const std::size_t logLines = rt->runtimeLog().entries().size();
    const ads::Reward reward{"coins", 10};
    first.events().rewardedAdDisplayed.raise("r");
    first.events().rewardedAdClicked.raise("r");
    first.events().rewardedAdReceivedReward.raise("r", reward);
    first.events().rewardedAdReceivedRewardWithInfo.raise("r", reward, ads::AdInfo{});
    first.events().rewardedAdHidden.raise("r");
    rt->run(3);
    EXPECT_TRUE(first.calls().empty());
    EXPECT_EQ(rt->pendingDelayedCalls(), 0u);
    EXPECT_EQ(rt->runtimeLog().entries().size(), logLines);
}

TEST_F(RewardedTest, WithoutInitialisationAFailedLoadIsNotRetried) {
    start();
    manager().showRewardedVideo();
    // Showing requests a load but subscribes to nothing, so the failure raised next has no handler
    // and schedules no retry.
    EXPECT_EQ(first.events().rewardedAdLoadFailed.handlerCount(), 0u);
    first.events().rewardedAdLoadFailed.raise("r", ads::kErrorNoFill);
    rt->step();
    EXPECT_EQ(rt->pendingDelayedCalls(), 0u);
}

}  // namespace
}  // namespace ads_testing
