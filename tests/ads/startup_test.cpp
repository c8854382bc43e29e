// The manager's start-up: the routine's second step, the second SDK's initialisation decided by
// its event-dispatch object, the initialised event, deployment defaults and the small operations.
#include <algorithm>
#include <functional>

#include "ads_fixture.h"

namespace ads_testing {
namespace {

using StartUpTest = AdsFixture;

// Follows the manager's start-up routine frame by frame: nothing in the first, then both SDKs set
// up in the second. The first SDK's remaining interstitials and its banner wait for the
// initialised event, while the second SDK is initialised only if its dispatch object does not
// exist yet. The tests change what happens between the two steps, raise the event early or
// repeatedly, reload the scene or add another manager, and compare the recorded calls and handler
// counts.
TEST_F(StartUpTest, NothingInTheFirstFrameThenTheFirstSdkInOrderAtTheSecondStep) {
    ASSERT_TRUE(rt->loadScene("Ads"));
    rt->step();
    EXPECT_TRUE(first.calls().empty());
    EXPECT_TRUE(second->calls().empty());
    EXPECT_EQ(first.events().initialized.handlerCount(), 0u);

    rt->step();
    // The order matters: the key and the privacy flags are set before the initialise call, and the
    // load of u3 follows without waiting for the initialised event.
    EXPECT_EQ(first.calls(), (Calls{"setSdkKey(KEY)", "setAgeRestrictedUser(false)", "setDoNotSell(false)",
                                    "initialize([])", "loadInterstitial(u3)"}));
    EXPECT_EQ(first.events().initialized.handlerCount(), 1u);
    EXPECT_EQ(second->events().interstitialShowFailed.handlerCount(), 1u);
    // The routine has ended after its second step and does not go on polling.
    EXPECT_EQ(rt->runningRoutines(), 0u);
}

TEST_F(StartUpTest, InitialisedEventRaisedWithinInitializeIsNotMissed) {
    first.setInitializedAtOnce(true);  // the subscription must come before the initialise call
    start();
    rt->step();
    const Calls calls = first.calls();
    // The start-up itself loads only u3, so a load of u2 proves that the initialised handler ran.
    // It must run exactly once.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "loadInterstitial(u2)"), 1);
}

// What happens between the routine's two steps, and the second SDK's complete call list
// afterwards.
struct SecondSdkCase {
    const char* name;
    std::function<void(AdsFixture&)> beforeSecondStep;
    Calls expected;
};
// Test names show the case name instead of the bytes of the case.
inline void PrintTo(const SecondSdkCase& c, std::ostream* os) { *os << c.name; }

class SecondSdkStartUp : public AdsFixture, public ::testing::WithParamInterface<SecondSdkCase> {};

TEST_P(SecondSdkStartUp, InitialisedOnlyWithoutItsEventDispatchObject) {
    ASSERT_TRUE(rt->loadScene("Ads"));
    rt->step();
    // The first step has started the routine but touched no SDK, so this is the last moment to
    // change what the second step finds.
    GetParam().beforeSecondStep(*this);
    rt->step();
    EXPECT_EQ(second->calls(), GetParam().expected);
    // Holds for each case, including those that did not create the object themselves: either the
    // initialisation or an earlier call to the second SDK leaves it behind.
    EXPECT_TRUE(rt->objects().find(ads::kEventDispatchObjectName));
    EXPECT_EQ(second->events().interstitialShowFailed.handlerCount(), 1u);
}

// Initialise appears in the expected calls of the first case alone. In the last two, an early call
// through the manager is enough to make the routine skip it. The load depends only on readiness: a
// ready interstitial is asked about and not loaded again.
INSTANTIATE_TEST_SUITE_P(
    Cases, SecondSdkStartUp,
    ::testing::Values(SecondSdkCase{"NoDispatchObject",
                                    [](AdsFixture&) {},
                                    {"initialize(kid, [k1, k2])", "isInterstitialReady()", "loadInterstitial()"}},
                      SecondSdkCase{"DispatchObjectPresent",
                                    [](AdsFixture& f) {
                                        f.rt->objects().create(std::string(ads::kEventDispatchObjectName), true);
                                    },
                                    {"isInterstitialReady()", "loadInterstitial()"}},
                      SecondSdkCase{"DispatchObjectPresentAndReady",
                                    [](AdsFixture& f) {
                                        f.rt->objects().create(std::string(ads::kEventDispatchObjectName), true);
                                        f.second->setInterstitialReady(true);
                                    },
                                    {"isInterstitialReady()"}},
                      SecondSdkCase{"LoadIntersBefore",
                                    [](AdsFixture& f) { f.manager().loadInters(); },
                                    {"loadInterstitial()", "isInterstitialReady()", "loadInterstitial()"}},
                      SecondSdkCase{"IsInterstitialAvailableBefore",
                                    [](AdsFixture& f) { f.manager().isInterstitialAvailable(); },
                                    {"isInterstitialReady()", "isInterstitialReady()", "loadInterstitial()"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StartUpTest, DispatchObjectSurvivesASceneLoadSoTheNextManagerSkipsTheInitialisation) {
    start();
    ASSERT_TRUE(rt->loadScene("Ads"));
    clearCalls();
    // Two frames take the new manager through its whole start-up.
    rt->run(2);
    EXPECT_EQ(second->calls(), (Calls{"isInterstitialReady()", "loadInterstitial()"}));
    EXPECT_EQ(first.calls().front(), "setSdkKey(KEY)") << "the first SDK is set up again";
}

// Two managers live side by side, and a single raised event must reach the handlers of both, each
// loading its own units.
TEST_F(StartUpTest, EachInitialisedEventStartsTheInterstitialsOfEverySubscribedManagerOnly) {
    start();
    ads::AdsManger* firstManager = &manager();
    // Added in code without the scene's settings, so its units differ from those of the first
    // manager.
    auto* later = static_cast<ads::AdsManger*>(rt->addComponent(rt->objects().find("Ads"), "AdsManger"));
    ASSERT_NE(later, nullptr);
    // The static instance moves to the newest manager, although the older one stays alive and
    // subscribed.
    EXPECT_EQ(ads::AdsManger::Instance, later);
    EXPECT_NE(ads::AdsManger::Instance, firstManager);
    rt->run(2);
    clearCalls();

    first.events().initialized.raise(ads::SdkConfiguration{});
    rt->step();
    const Calls calls = first.calls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "loadInterstitial(u2)"), 1) << "the first manager's units";
    // The deployment's banner unit serves as a default for the banner only and must not turn up as
    // an interstitial unit.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "loadInterstitial(0123456789abcdef)"), 0);
    // Three interstitial loads for each of the two managers.
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                            [](const std::string& c) { return c.starts_with("loadInterstitial("); }),
              6);
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                            [](const std::string& c) { return c.starts_with("loadRewardedAd("); }),
              0);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "createBanner(b, bottom-centre)"), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "setBannerBackgroundColor(b, 0.5 0.5 0.5 1)"), 1);
    EXPECT_EQ(first.events().interstitialLoadFailed.handlerCount(), 2u);
    // The initialised event does not set up rewarded ads; their handlers come from a separate
    // call.
    EXPECT_EQ(first.events().rewardedAdLoadFailed.handlerCount(), 0u);
}

TEST_F(StartUpTest, KeyAndBannerUnitDefaultToTheDeploymentWhenTheSceneLeavesThemOut) {
    start("AdsWithDeploymentDefaults");
    manager().showBanner();
    EXPECT_EQ(first.calls().front(), "setSdkKey(DEPLOYED-KEY)");
    // The banner unit comes from the deployment because this scene names none.
    EXPECT_EQ(first.calls().back(), "showBanner(0123456789abcdef)");
}

TEST_F(StartUpTest, BannerAndDebuggerOperationsAddressTheFirstSdkAndLog) {
    start();
    clearCalls();
    manager().showBanner();
    manager().hideBanner();
    manager().testIntegration();
    EXPECT_EQ(first.calls(), (Calls{"showBanner(b)", "hideBanner(b)", "showMediationDebugger()"}));
    // The debugger call writes no log line, so only the two banner lines are there.
    EXPECT_EQ(rt.infos(), (Calls{"show banner", "hide banner"}));
}

TEST_F(StartUpTest, IsInterstitialAvailableIsTheSecondSdksAnswer) {
    start();
    for (bool ready : {true, false}) {
        second->setInterstitialReady(ready);
        EXPECT_EQ(manager().isInterstitialAvailable(), ready);
    }
}

TEST_F(StartUpTest, MissingSdkIsAnErrorOfTheRoutineNotACrash) {
    // A separate runtime in which no SDK is installed; the fixture's own runtime is not used.
    testing_support::TestRuntime bare{kFrame};
    ads::addClasses(bare.classes());
    bare.addScene("Ads", adsScene(kAllSettings));
    ASSERT_TRUE(bare->loadScene("Ads"));
    bare->run(2);
    // Asserted, not merely expected, because the next line reads the first entry.
    ASSERT_EQ(bare.errors().size(), 1u);
    EXPECT_NE(bare.errors()[0].find("InitializeSdks"), std::string::npos);
}

}  // namespace
}  // namespace ads_testing
