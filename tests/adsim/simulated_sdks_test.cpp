// The simulated ad networks behave as real SDKs do: every load ends in an event, an ad shows
// once, a show with nothing ready fails as "not ready", a bad key initialises nothing; the first
// SDK delivers from its own thread, the second through its event-dispatch object; and what the
// user sees is there to draw.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>
#include <thread>

#include "adsim/deployment_config.h"
#include "adsim/install_ads.h"
#include "adsim/simulated_ads.h"
#include "support/test_runtime.h"

namespace adsim {
namespace {

using Events = std::vector<std::string>;

const std::string kGoodKey = "fakecall-test-key_" + std::string(68, 'x');

// Every event of the first SDK, as "event(unit[, code])", and the threads they came on.
class EventRecorder {
public:
    // The handlers capture this, so a recorder must stay where it was built; the fixture
    // constructs it in place with emplace().
    explicit EventRecorder(ads::FirstSdkEvents& e) {
        keep(e.initialized.subscribe([this](const ads::SdkConfiguration&) { add("initialized"); }));
        keep(e.interstitialLoaded.subscribe([this](const std::string& u) { add("interstitialLoaded(" + u + ")"); }));
        keep(e.interstitialLoadFailed.subscribe([this](const std::string& u, int code) {
            add("interstitialLoadFailed(" + u + ", " + std::to_string(code) + ")");
        }));
        keep(e.interstitialDisplayed.subscribe(
            [this](const std::string& u, const ads::AdInfo&) { add("interstitialDisplayed(" + u + ")"); }));
        keep(e.interstitialDisplayFailed.subscribe(
            [this](const std::string& u, const ads::ErrorInfo& error, const ads::AdInfo&) {
                add("interstitialDisplayFailed(" + u + ", " + std::to_string(error.code) + ")");
            }));
        keep(e.interstitialHidden.subscribe([this](const std::string& u) { add("interstitialHidden(" + u + ")"); }));
        keep(e.rewardedAdLoaded.subscribe([this](const std::string& u) { add("rewardedAdLoaded(" + u + ")"); }));
        keep(e.rewardedAdLoadFailed.subscribe([this](const std::string& u, int code) {
            add("rewardedAdLoadFailed(" + u + ", " + std::to_string(code) + ")");
        }));
        keep(e.rewardedAdDisplayed.subscribe([this](const std::string& u) { add("rewardedAdDisplayed(" + u + ")"); }));
        keep(e.rewardedAdDisplayFailed.subscribe([this](const std::string& u, int code) {
            add("rewardedAdDisplayFailed(" + u + ", " + std::to_string(code) + ")");
        }));
        keep(e.rewardedAdReceivedReward.subscribe([this](const std::string& u, const ads::Reward& r) {
            add("rewardedAdReceivedReward(" + u + ", " + std::to_string(r.amount) + " " + r.label + ")");
        }));
        keep(e.rewardedAdReceivedRewardWithInfo.subscribe(
            [this](const std::string& u, const ads::Reward&, const ads::AdInfo&) {
                add("rewardedAdReceivedRewardWithInfo(" + u + ")");
            }));
        keep(e.rewardedAdHidden.subscribe([this](const std::string& u) { add("rewardedAdHidden(" + u + ")"); }));
    }
    // The events so far; then forgets them.
    Events take() {
        // Handlers may be adding on another thread while the test reads. The exchange leaves an
        // empty list, so each check sees just the events since the previous take().
        std::lock_guard lock(mutex_);
        return std::exchange(events_, {});
    }
    std::set<std::thread::id> threads() {
        std::lock_guard lock(mutex_);
        return threads_;
    }
    bool overlapped() const { return overlapped_; }

private:
    void keep(ads::Subscription s) { subscriptions_.push_back(std::move(s)); }
    void add(std::string event) {
        // exchange() gives the earlier value: true means another handler is still between here and
        // the reset below. The flag is raised before the mutex is taken, since the lock would make
        // two handlers wait their turn and hide the overlap.
        if (inHandler_.exchange(true)) overlapped_ = true;
        {
            std::lock_guard lock(mutex_);
            events_.push_back(std::move(event));
            threads_.insert(std::this_thread::get_id());
        }
        inHandler_ = false;
    }
    std::mutex mutex_;
    Events events_;
    std::set<std::thread::id> threads_;
    std::atomic<bool> inHandler_ = false, overlapped_ = false;
    // Declared last and so destroyed first, while the mutex and lists that the handlers use still
    // exist.
    std::vector<ads::Subscription> subscriptions_;
};

// Gives the same behaviour to the first SDK's default unit and the second SDK's interstitial. The
// times here and in the tests are multiples of 0.25, exact in binary, so 0.25 + 0.25 reaches the
// 0.5 s latency without rounding.
AdNetworkSettings settingsWith(UnitBehaviour unit) {
    AdNetworkSettings s;
    s.firstSdk.initLatencySeconds = 0.5;
    s.firstSdk.rewardedCloseDelaySeconds = 3.0;
    s.firstSdk.defaultUnit = unit;
    s.secondSdk.interstitial = unit;
    return s;
}

class SimulatedSdks : public ::testing::Test {
public:
    // Each test calls this first, with the behaviour it needs; until then ads and recorder are
    // empty. The recorder subscribes before the test can initialise or load anything, so it misses
    // no event.
    void install(UnitBehaviour unit = {}, EventDelivery delivery = EventDelivery::OwnThread) {
        addClasses(rt.classes());
        rt.addScene("Empty", R"({"objects": []})");
        ads.emplace(rt.runtime(), settingsWith(unit), ads::AdDeployment{kGoodKey, "00000000000000ab"}, delivery);
        installAds(rt.runtime(), *ads);
        recorder.emplace(first().events());
        ASSERT_TRUE(rt->loadScene("Empty"));
    }
    SimulatedFirstSdk& first() { return ads->firstSdk(); }
    void initialise(const std::string& key = kGoodKey) {
        first().setSdkKey(key);
        first().initialize({});
    }
    // Steps for the given app seconds, then waits for the first SDK's deliveries.
    void runFor(double seconds) {
        // Stepping makes events due, but on the SDK's own thread they may arrive a little later.
        // Waiting lets a take() right after this see them all.
        rt->runFor(seconds);
        ads->waitUntilDelivered();
    }
    // Aims a little inside the control's corner, so that the hit does not depend on how a point
    // exactly on the edge counts.
    void tapClose() { ads->tap(kCloseControl.x + 0.01f, kCloseControl.y + 0.01f); }

    // Declared before ads and recorder, so destroyed after them: ads is built on this runtime, and
    // the recorder listens to ads.
    testing_support::TestRuntime rt{0.25f};
    std::optional<SimulatedAds> ads;
    std::optional<EventRecorder> recorder;
};

TEST_F(SimulatedSdks, InitialisesAfterItsLatencyOnlyWithAWellFormedKey) {
    install();
    const std::string badKey = "secret-but-short-" + std::string(60, 'k');  // 77 characters
    initialise(badKey);
    runFor(2.0);
    EXPECT_TRUE(recorder->take().empty());
    ASSERT_EQ(rt.errors().size(), 1u);
    EXPECT_NE(rt.errors()[0].find(maskKey(badKey)), std::string::npos) << rt.errors()[0];
    EXPECT_EQ(rt.errors()[0].find(badKey), std::string::npos) << "the key is never logged in full";
    // No frame is stepped: a load without initialisation fails in the call itself, and only the
    // delivery has to be waited for. A refused key counts as not initialised.
    first().loadInterstitial("u");
    ads->waitUntilDelivered();
    EXPECT_EQ(recorder->take(), Events{"interstitialLoadFailed(u, 102)"});

    initialise();
    // The 0.5 s latency is split in two: nothing after 0.25 s, one event after 0.5 s.
    runFor(0.25);
    EXPECT_TRUE(recorder->take().empty());
    runFor(0.25);
    EXPECT_EQ(recorder->take(), Events{"initialized"});
    initialise();  // every initialise call is answered
    // Half of the latency is enough here: a repeated call does not wait the 0.5 s again.
    runFor(0.25);
    EXPECT_EQ(recorder->take(), Events{"initialized"});
}

// A fill rate of 1.0 or 0.0 makes the random outcome certain, so the exact events can be listed in
// order.
struct LoadCase {
    const char* name;
    double fillRate;
    Events events;
};
// Test names show the case name instead of the bytes of the case.
inline void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }

class SimulatedLoads : public SimulatedSdks, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(SimulatedLoads, EveryLoadRequestEndsInOneEventAfterTheLatency) {
    install(UnitBehaviour{.fillRate = GetParam().fillRate, .loadLatencySeconds = 1.0, .loadErrorCode = 101});
    initialise();
    runFor(0.5);
    recorder->take();
    first().loadInterstitial("u");
    first().loadInterstitial("u");  // while loading: answered by the same outcome
    first().loadRewardedAd("r");
    // 0.75 s is short of the 1.0 s latency and the next 0.25 s reaches it. The second interstitial
    // request gets an event of its own but no new latency, so three requests give three events
    // together.
    runFor(0.75);
    EXPECT_TRUE(recorder->take().empty());
    runFor(0.25);
    EXPECT_EQ(recorder->take(), GetParam().events);
}

// The last argument makes the case name the end of the test's name, such as
// Cases/SimulatedLoads.EveryLoadRequestEndsInOneEventAfterTheLatency/Filled. Case names must
// therefore be unique and without spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, SimulatedLoads,
    ::testing::Values(
        LoadCase{"Filled", 1.0, {"interstitialLoaded(u)", "interstitialLoaded(u)", "rewardedAdLoaded(r)"}},
        LoadCase{"Unfilled",
                 0.0,
                 {"interstitialLoadFailed(u, 101)", "interstitialLoadFailed(u, 101)", "rewardedAdLoadFailed(r, 101)"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SimulatedSdks, AnInterstitialShowsOnceAndClosingHidesIt) {
    install(UnitBehaviour{.loadLatencySeconds = 0.25});
    initialise();
    first().showInterstitial("u");
    // Loading takes 0.25 s and initialising 0.5 s, so this load is answered before "initialized"
    // arrives: having called initialize() with a good key is enough to load.
    first().loadInterstitial("u");
    runFor(0.5);
    EXPECT_TRUE(first().isInterstitialReady("u"));
    first().loadInterstitial("u");  // ready already: loaded at once
    first().showInterstitial("u");
    // The show above has already used the ad, so this one fails with 200, like the show before the
    // first load.
    first().showInterstitial("u");
    ads->waitUntilDelivered();
    EXPECT_FALSE(first().isInterstitialReady("u"));
    EXPECT_EQ(recorder->take(),
              (Events{"interstitialDisplayFailed(u, 200)", "interstitialLoaded(u)", "initialized",
                      "interstitialLoaded(u)", "interstitialDisplayed(u)", "interstitialDisplayFailed(u, 200)"}));
    ASSERT_TRUE(ads->screen().fullScreen);
    EXPECT_TRUE(ads->screen().fullScreen->closable);

    tapClose();
    ads->waitUntilDelivered();
    EXPECT_EQ(recorder->take(), Events{"interstitialHidden(u)"});
    EXPECT_FALSE(ads->screen().fullScreen);
}

TEST_F(SimulatedSdks, AFailedDisplayUsesTheAdUp) {
    // A display failure rate of 1.0 fails the show while the load still succeeds, so the 7 can
    // come only from the display step.
    install(UnitBehaviour{.loadLatencySeconds = 0.25, .displayFailureRate = 1.0, .displayErrorCode = 7});
    initialise();
    first().loadRewardedAd("r");
    runFor(0.5);
    recorder->take();
    first().showRewardedAd("r");
    ads->waitUntilDelivered();
    EXPECT_EQ(recorder->take(), Events{"rewardedAdDisplayFailed(r, 7)"});
    EXPECT_FALSE(first().isRewardedAdReady("r"));
    EXPECT_FALSE(ads->screen().fullScreen);
}

TEST_F(SimulatedSdks, ARewardedAdClosesOnlyAfterItsDelayThenReportsItsReward) {
    install(UnitBehaviour{.loadLatencySeconds = 0.25});
    initialise();
    first().loadRewardedAd("r");
    runFor(0.5);
    first().showRewardedAd("r");
    runFor(1.0);
    recorder->take();
    ASSERT_TRUE(ads->screen().fullScreen);
    EXPECT_EQ(ads->screen().fullScreen->kind, FullScreenAd::Kind::Rewarded);
    EXPECT_FALSE(ads->screen().fullScreen->closable);
    EXPECT_FLOAT_EQ(ads->screen().fullScreen->secondsUntilClosable, 2.0f);
    // One of the 3 s of close delay has passed, so this tap is too early: it must neither close
    // the ad nor raise an event.
    tapClose();
    ads->waitUntilDelivered();
    EXPECT_TRUE(recorder->take().empty());
    EXPECT_TRUE(ads->screen().fullScreen);

    runFor(2.0);
    EXPECT_TRUE(ads->screen().fullScreen->closable);
    tapClose();
    ads->waitUntilDelivered();
    // The order matters: both reward events come before the hidden one, so a listener knows of the
    // reward by the time the ad is gone.
    EXPECT_EQ(recorder->take(), (Events{"rewardedAdReceivedReward(r, 10 coins)", "rewardedAdReceivedRewardWithInfo(r)",
                                        "rewardedAdHidden(r)"}));
}

TEST_F(SimulatedSdks, ThreadedDeliveryComesFromOneThreadOfItsOwnOneEventAtATime) {
    // No ad is shown in this test, so a unit that has filled stays ready and answers later loads
    // at once; each load still gives one event, whichever way it ended.
    install(UnitBehaviour{.fillRate = 0.5, .loadLatencySeconds = 0.0});
    initialise();
    for (int i = 0; i < 200; ++i) {
        for (const char* unit : {"a", "b", "c"}) first().loadInterstitial(unit);
        rt->step();
    }
    ads->waitUntilDelivered();
    // 200 rounds of 3 units make 600 load events, and "initialized" makes 601.
    EXPECT_EQ(recorder->take().size(), 601u) << "every load and the initialisation";
    const auto threads = recorder->threads();
    ASSERT_EQ(threads.size(), 1u);
    EXPECT_NE(*threads.begin(), std::this_thread::get_id());
    EXPECT_FALSE(recorder->overlapped());
}

TEST_F(SimulatedSdks, PolledDeliveryWaitsForItsCallerThenRaisesInOrderOnItsThread) {
    install(UnitBehaviour{.fillRate = 1.0, .loadLatencySeconds = 0.0}, EventDelivery::Polled);
    int timersAsked = 0;  // the caller's timer: asked for only when the queue becomes non-empty
    first().setOnQueued([&] { ++timersAsked; });
    initialise();
    // Steps rt directly: the fixture's runFor() also calls waitUntilDelivered(), which with polled
    // delivery would raise the events at once.
    rt->runFor(1.0);
    first().loadInterstitial("a");
    first().loadRewardedAd("r");
    rt->step();
    EXPECT_TRUE(recorder->take().empty()) << "nothing raised before deliverQueued()";
    // "initialized" enters an empty queue and asks for the timer; the two loads join a queue that
    // is not empty and ask for none.
    EXPECT_EQ(timersAsked, 1) << "one timer for the three events queued together";
    first().deliverQueued();
    EXPECT_EQ(recorder->take(), (Events{"initialized", "interstitialLoaded(a)", "rewardedAdLoaded(r)"}));
    EXPECT_EQ(recorder->threads(), std::set<std::thread::id>{std::this_thread::get_id()});
    rt->runFor(1.0);
    EXPECT_EQ(timersAsked, 1) << "nothing queued, no timer";
    first().loadInterstitial("b");
    // deliverQueued() emptied the queue, so this event is again the first and asks a second time.
    rt->step();
    EXPECT_EQ(timersAsked, 2);
    ads->waitUntilDelivered();  // delivers now: there is no other thread to wait for
    EXPECT_EQ(recorder->take(), Events{"interstitialLoaded(b)"});
}

TEST_F(SimulatedSdks, TheSameSeedRepeatsTheSameFills) {
    install();
    auto outcomes = [](std::uint32_t seed) {
        UnitBehaviour half{.fillRate = 0.5, .loadLatencySeconds = 0.0};
        SimulatedUnit unit(half, seed, "u");
        std::string drawn;
        for (int i = 0; i < 32; ++i) {
            unit.load(0.0);
            drawn += unit.advance(0.0)->loaded ? '1' : '0';
            // Uses the ad up when the load filled; a unit left ready would still have its ad at
            // the next load and draw no new outcome.
            unit.show(true);
            unit.close();
        }
        return drawn;
    };
    EXPECT_EQ(outcomes(5), outcomes(5));
    // Equal strings prove little if the outcome never varies, so both outcomes must occur among
    // the 32 draws.
    EXPECT_NE(outcomes(5).find('0'), std::string::npos);
    EXPECT_NE(outcomes(5).find('1'), std::string::npos);
}

TEST_F(SimulatedSdks, BannerIsAStripWhereAndAsItWasSetUp) {
    install();
    first().showBanner("b");
    EXPECT_FALSE(ads->screen().banner);
    EXPECT_EQ(rt.warnings().size(), 1u) << "a banner never created";
    first().createBanner("b", ads::BannerPosition::BottomCentre);
    first().setBannerBackgroundColor("b", engine::Color{0.5f, 0.5f, 0.5f, 1.0f});
    first().showBanner("b");
    ASSERT_TRUE(ads->screen().banner);
    EXPECT_EQ(ads->screen().banner->label, "b");
    EXPECT_EQ(ads->screen().banner->background, (engine::Color{0.5f, 0.5f, 0.5f, 1.0f}));
    EXPECT_FLOAT_EQ(ads->screen().banner->rect.y + ads->screen().banner->rect.height, 1.0f);
    // Equal margins left and right mean 2x + width = 1; a strip 0.8 wide would start at 0.1.
    EXPECT_FLOAT_EQ(ads->screen().banner->rect.x * 2 + ads->screen().banner->rect.width, 1.0f) << "centred";
    first().hideBanner("b");
    EXPECT_FALSE(ads->screen().banner);
}

TEST_F(SimulatedSdks, MediationDebuggerListsUnitsWithTheirStatesAndThePrivacyFlags) {
    install(UnitBehaviour{.loadLatencySeconds = 1.0});
    first().setAgeRestrictedUser(false);
    first().setDoNotSell(true);
    initialise();
    first().loadInterstitial("loading");
    first().loadRewardedAd("r");
    runFor(1.0);
    first().loadInterstitial("loading");
    first().showRewardedAd("r");
    first().showMediationDebugger();

    const auto panel = ads->screen().debugger;
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->maskedSdkKey, maskKey(kGoodKey));
    EXPECT_TRUE(panel->initialized);
    EXPECT_FALSE(panel->ageRestrictedUser);
    EXPECT_TRUE(panel->doNotSell);
    ASSERT_EQ(panel->units.size(), 2u);
    // "loading" comes before "r" both by name and by first request, so these indexes hold under
    // either order.
    EXPECT_EQ(panel->units[0].unitId, "loading");
    EXPECT_EQ(panel->units[0].state, UnitState::Ready) << "the first load ended; the second one waits on the ready ad";
    EXPECT_EQ(panel->units[1].state, UnitState::Showing);
    EXPECT_EQ(panel->units[1].kind, "rewarded");
    EXPECT_TRUE(ads->tap(0.5f, 0.5f)) << "the panel takes taps";
    EXPECT_TRUE(ads->screen().debugger);
    // The panel and the full-screen ads share one position for closing. With both open the tap
    // closes the panel, though the rewarded ad is still within its 3 s delay.
    tapClose();
    EXPECT_FALSE(ads->screen().debugger);
}

TEST_F(SimulatedSdks, FailedUnitShowsItsErrorCodeInTheDebugger) {
    install(UnitBehaviour{.fillRate = 0.0, .loadLatencySeconds = 0.25, .loadErrorCode = 101});
    initialise();
    first().loadInterstitial("u");
    runFor(0.5);
    first().showMediationDebugger();
    ASSERT_EQ(ads->screen().debugger->units.size(), 1u);
    EXPECT_EQ(ads->screen().debugger->units[0].state, UnitState::Failed);
    EXPECT_EQ(ads->screen().debugger->units[0].errorCode, 101);
}

TEST_F(SimulatedSdks, SecondSdkMakesItsDispatchObjectOnceAndRaisesItsEventsInTheFrameLoop) {
    install(UnitBehaviour{.loadLatencySeconds = 0.5});
    EXPECT_FALSE(rt->objects().find(ads::kEventDispatchObjectName));
    ads::SecondSdkFacade& facade = ads->secondSdk().facade();
    EXPECT_EQ(&ads->secondSdk().facade(), &facade);
    ASSERT_TRUE(rt->loadScene("Empty"));
    EXPECT_TRUE(rt->objects().find(ads::kEventDispatchObjectName)) << "it survives scene loads";
    // The scene "Empty" has no objects, so the one counted is the dispatch object: neither the
    // second facade() call nor the scene load made another.
    EXPECT_EQ(rt.objectCount(), 1u) << "made once";

    std::vector<int> failures;
    const std::thread::id mainThread = std::this_thread::get_id();
    // The subscription is held for the rest of the test. The handler fills failures without a lock
    // because it must run on this same thread, which it checks.
    ads::Subscription s = facade.events().interstitialShowFailed.subscribe([&](const ads::SecondSdkError& e) {
        EXPECT_EQ(std::this_thread::get_id(), mainThread);
        failures.push_back(e.code);
    });
    facade.loadInterstitial();
    EXPECT_EQ(rt.warnings().size(), 1u) << "a load before initialisation";
    facade.showInterstitial("p1");
    EXPECT_TRUE(failures.empty()) << "raised in the frame loop, not within the call";
    rt->step();
    EXPECT_EQ(failures, std::vector<int>{ads::kErrorNotReady});

    facade.initialize("app-key", {"p1", "p2"});
    facade.loadInterstitial();
    rt->runFor(0.75);
    ASSERT_TRUE(facade.isInterstitialReady());
    facade.showInterstitial("p1");
    EXPECT_FALSE(facade.isInterstitialReady()) << "used up";
    ASSERT_TRUE(ads->screen().fullScreen);
    EXPECT_EQ(ads->screen().fullScreen->detail, "p1");
    tapClose();
    EXPECT_FALSE(ads->screen().fullScreen);
    rt->step();
    // Still the one failure from before initialisation: the good show added none, even after a
    // frame in which it could have been raised.
    EXPECT_EQ(failures.size(), 1u);
}

}  // namespace
}  // namespace adsim
