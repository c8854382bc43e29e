// Reloads after failed loads, for both flows: the back-off delays, their reset by a success, and
// at most one pending reload however many failures arrive.
#include <algorithm>
#include <functional>

#include "ads_fixture.h"

namespace ads_testing {
namespace {

struct Flow {
    const char* name;
    std::function<void(ads::AdsManger&)> initialise;
    std::function<void(adsim::RecordingFirstSdk&)> fail;
    std::function<void(adsim::RecordingFirstSdk&)> succeed;
    const char* reloadCall;  // the first load call of a reload
};

inline void PrintTo(const Flow& f, std::ostream* os) { *os << f.name; }

const Flow kInterstitials{
    "Interstitials", [](ads::AdsManger& m) { m.initializeInterstitialAds(); },
    [](adsim::RecordingFirstSdk& s) { s.events().interstitialLoadFailed.raise("u2", ads::kErrorNoFill); },
    [](adsim::RecordingFirstSdk& s) { s.events().interstitialLoaded.raise("u1"); }, "loadInterstitial(u3)"};

const Flow kRewarded{"Rewarded", [](ads::AdsManger& m) { m.initializeRewardedAds(); },
                     [](adsim::RecordingFirstSdk& s) { s.events().rewardedAdLoadFailed.raise("r", ads::kErrorNoFill); },
                     [](adsim::RecordingFirstSdk& s) { s.events().rewardedAdLoaded.raise("r"); }, "loadRewardedAd(r)"};

class BackOff : public AdsFixture, public ::testing::WithParamInterface<Flow> {
public:
    void begin(int initialisations = 1) {
        start();
        for (int i = 0; i < initialisations; ++i) GetParam().initialise(manager());
        clearCalls();
    }
    // Failures raised now (handled in the next frame); returns the seconds until the reload.
    double failAndTimeReload(int failures = 1) {
        for (int i = 0; i < failures; ++i) GetParam().fail(first);
        rt->step();  // hands the failures to the frame loop
        EXPECT_EQ(rt->pendingDelayedCalls(), 1u) << "one pending reload";
        first.clearCalls();
        const double failedAt = rt->time().now();
        for (int frame = 0; frame < 1000; ++frame) {
            rt->step();
            if (!first.calls().empty()) {
                EXPECT_EQ(first.calls().front(), GetParam().reloadCall);
                first.clearCalls();
                return rt->time().now() - failedAt;
            }
        }
        return -1.0;
    }
};

TEST_P(BackOff, DelaysDoubleUpTo64AndRestartAfterASuccess) {
    begin();
    std::vector<double> delays;
    for (int i = 0; i < 7; ++i) delays.push_back(failAndTimeReload());
    EXPECT_EQ(delays, (std::vector<double>{2, 4, 8, 16, 32, 64, 64}));

    GetParam().succeed(first);
    rt->step();
    EXPECT_EQ(failAndTimeReload(), 2.0);
}

TEST_P(BackOff, SuccessLeavesThePendingReloadInPlace) {
    begin();
    GetParam().fail(first);
    GetParam().succeed(first);
    rt->step();
    EXPECT_EQ(rt->pendingDelayedCalls(), 1u);
}

struct PendingCase {
    int initialisations;
    int failuresInFirstRound;
    double firstDelay;
    double secondDelay;  // after one more failure: 2 ^ (counter after the first round + 1)
};

// Every failure raises the counter (each subscribed set of handlers once), but only the first
// of them schedules a reload while none is pending.
TEST_P(BackOff, FailuresWhileAReloadIsPendingRaiseTheCounterButScheduleNothing) {
    for (const PendingCase c : {PendingCase{1, 3, 2, 16}, PendingCase{2, 1, 2, 8}, PendingCase{2, 3, 2, 64}}) {
        SCOPED_TRACE(testing::Message() << c.initialisations << " initialisations, " << c.failuresInFirstRound
                                        << " failures");
        rt->loadScene("Other");
        begin(c.initialisations);
        EXPECT_EQ(failAndTimeReload(c.failuresInFirstRound), c.firstDelay);
        EXPECT_EQ(failAndTimeReload(), c.secondDelay);
    }
}

TEST_P(BackOff, TwoInitialisationsRequestTwoLoads) {
    start();
    first.clearCalls();
    GetParam().initialise(manager());
    GetParam().initialise(manager());
    const Calls calls = first.calls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), std::string(GetParam().reloadCall)), 2);
}

INSTANTIATE_TEST_SUITE_P(Flows, BackOff, ::testing::Values(kInterstitials, kRewarded),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ads_testing
