// The interstitial waterfall: the choice of unit, the fallback to the second SDK, the fallbacks
// after failed displays, the displayed log line and the reload after a close.
#include "ads_fixture.h"

namespace ads_testing {
namespace {

// Checks which interstitial the manager shows and what it loads afterwards, by comparing the
// exact, ordered call lists recorded by two fake SDKs. The fixture brings the manager to its
// initialised state, a test sets readiness or raises an SDK event, and the first SDK's events take
// effect at the next frame step. One parameterised suite covers the choice made on a show request,
// a second covers the single fallback after a failed display. The remaining tests cover the second
// SDK's failure, the log line and the reload on close.
struct WaterfallCase {
    const char* name;
    // Units not listed count as not ready; the order here has no effect, as the case Unit2 lists
    // u2 before u1.
    std::vector<std::string> readyUnits;
    bool secondReady;
    Calls firstCalls;
    Calls secondCalls;
};
// Test names show the case name instead of the bytes of the case.
inline void PrintTo(const WaterfallCase& c, std::ostream* os) { *os << c.name; }

class Waterfall : public AdsFixture, public ::testing::WithParamInterface<WaterfallCase> {};

// The whole call lists are compared, so a question asked after a ready unit was found would fail
// the test too. The second SDK must stay untouched whenever the first has a unit, even if it is
// ready itself.
TEST_P(Waterfall, ShowsTheFirstReadyUnitElseTheSecondSdk) {
    startInitialised();
    for (const std::string& unit : GetParam().readyUnits) first.setInterstitialReady(unit, true);
    second->setInterstitialReady(GetParam().secondReady);
    manager().showInterstitial();
    EXPECT_EQ(first.calls(), GetParam().firstCalls);
    EXPECT_EQ(second->calls(), GetParam().secondCalls);
}

// The questions go from unit 3 down to unit 1 and stop at the first ready unit, so the full list
// appears only when unit 1 is reached.
const Calls kAskAll{"isInterstitialReady(u3)", "isInterstitialReady(u2)", "isInterstitialReady(u1)"};

INSTANTIATE_TEST_SUITE_P(
    Cases, Waterfall,
    ::testing::Values(
        WaterfallCase{
            "AllReadyShowsUnit3", {"u1", "u2", "u3"}, true, {"isInterstitialReady(u3)", "showInterstitial(u3)"}, {}},
        WaterfallCase{"Unit2",
                      {"u2", "u1"},
                      false,
                      {"isInterstitialReady(u3)", "isInterstitialReady(u2)", "showInterstitial(u2)"},
                      {}},
        WaterfallCase{"Unit1", {"u1"}, true, {kAskAll[0], kAskAll[1], kAskAll[2], "showInterstitial(u1)"}, {}},
        WaterfallCase{"SecondSdkThenReloadOfUnit3Only",
                      {},
                      true,
                      {kAskAll[0], kAskAll[1], kAskAll[2], "loadInterstitial(u3)"},
                      {"isInterstitialReady()", "showInterstitial(k1)"}},
        WaterfallCase{"NothingReadyAsksOnly", {}, false, kAskAll, {"isInterstitialReady()"}}),
    [](const auto& info) { return std::string(info.param.name); });

const Calls kReloadAll{"loadInterstitial(u3)", "loadInterstitial(u2)", "loadInterstitial(u1)"};

// Takes the first list by value, so extending it leaves the caller's list alone.
Calls then(Calls calls, const Calls& more) {
    calls.insert(calls.end(), more.begin(), more.end());
    return calls;
}

// One failed display and the calls it must cause: a question about one fallback unit, its show if
// ready, then the reload of all three.
struct DisplayFailureCase {
    const char* name;
    const char* failedUnit;
    // The only unit made ready. With u3 failed and u1 ready the expected calls ask for u2 alone,
    // which proves that the fallback goes down one unit and does not search further.
    const char* readyUnit;
    Calls expected;
};
// Test names show the case name instead of the bytes of the case.
inline void PrintTo(const DisplayFailureCase& c, std::ostream* os) { *os << c.name; }

class DisplayFailure : public AdsFixture, public ::testing::WithParamInterface<DisplayFailureCase> {};

// A fallback unit that is not ready is not shown: its show would only fail again.
TEST_P(DisplayFailure, ShowsTheFallbackOnlyWhenReadyThenReloadsAll) {
    startInitialised();
    first.setInterstitialReady(GetParam().readyUnit, true);
    first.events().interstitialDisplayFailed.raise(GetParam().failedUnit, ads::ErrorInfo{ads::kErrorNotReady, ""},
                                                   ads::AdInfo{});
    // The event is only queued by the raise; this frame handles it.
    rt->step();
    EXPECT_EQ(first.calls(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DisplayFailure,
    ::testing::Values(
        DisplayFailureCase{"Unit3ShowsUnit2", "u3", "u2",
                           then({"isInterstitialReady(u2)", "showInterstitial(u2)"}, kReloadAll)},
        DisplayFailureCase{"Unit3WithUnit2NotReady", "u3", "u1", then({"isInterstitialReady(u2)"}, kReloadAll)},
        DisplayFailureCase{"Unit2ShowsUnit1", "u2", "u1",
                           then({"isInterstitialReady(u1)", "showInterstitial(u1)"}, kReloadAll)},
        DisplayFailureCase{"Unit1ShowsUnit1Again", "u1", "u1",
                           then({"isInterstitialReady(u1)", "showInterstitial(u1)"}, kReloadAll)},
        DisplayFailureCase{"Unit1NotReadyOnlyReloads", "u1", "u3", then({"isInterstitialReady(u1)"}, kReloadAll)},
        DisplayFailureCase{"OtherUnitFallsBackToUnit1", "elsewhere", "u2",
                           then({"isInterstitialReady(u1)"}, kReloadAll)}),
    [](const auto& info) { return std::string(info.param.name); });

using InterstitialTest = AdsFixture;

// A failed show on the second SDK leads to one attempt with the other placement, k2, and only if
// an interstitial is ready. The first SDK takes no part.
TEST_F(InterstitialTest, SecondSdkShowFailureShowsPlacement2OnlyWhenReady) {
    start();
    for (bool ready : {true, false}) {
        second->clearCalls();
        second->setInterstitialReady(ready);
        // No frame step follows, so the second SDK's handler must do its work within the raise
        // itself, unlike the first SDK's handlers.
        second->events().interstitialShowFailed.raise(ads::SecondSdkError{ads::kErrorNotReady, "not ready"});
        const Calls expected =
            ready ? Calls{"isInterstitialReady()", "showInterstitial(k2)"} : Calls{"isInterstitialReady()"};
        EXPECT_EQ(second->calls(), expected);
    }
    // The five are the key, the two privacy flags, the initialise call and the load of u3.
    EXPECT_EQ(first.calls().size(), 5u) << "nothing is loaded: the start-up's calls only";
}

TEST_F(InterstitialTest, DisplayedWritesOneLineWithTheUnitAndClosingReloadsAll) {
    startInitialised();
    first.events().interstitialDisplayed.raise("u2", ads::AdInfo{"u2", "net", 0.0});
    rt->step();
    // The log text is compared letter for letter, with the unit appended directly, so its spelling
    // must stay as it is.
    EXPECT_EQ(rt.infos(), Calls{"Dispayeeedu2"});
    EXPECT_TRUE(first.calls().empty());

    // The reload does not depend on which unit was closed: an unknown name also brings back all
    // three.
    for (const char* unit : {"u1", "unknown"}) {
        first.clearCalls();
        first.events().interstitialHidden.raise(unit);
        rt->step();
        EXPECT_EQ(first.calls(), kReloadAll) << unit;
    }
}

}  // namespace
}  // namespace ads_testing
