/*
 * Drives a scene's ads through two SDKs: a start-up routine configures and initialises them, and
 * from then on events and button operations decide what to load or show. First-SDK events become
 * tasks posted to the frame loop, which call the private on... methods if the manager still
 * exists. A failed load goes through backOff, which schedules a reload operation by its registered
 * name; a later successful load resets the counter. The interstitial handlers are subscribed once
 * the first SDK reports itself initialised, the rewarded ones when the operation
 * InitializeRewardedAds is called.
 */
#include "ads/ads_manger.h"

#include <algorithm>
#include <cmath>

#include "platform/ads/deployment.h"

namespace ads {

AdsManger* AdsManger::Instance = nullptr;

namespace {

constexpr engine::Color kBannerGrey{0.5f, 0.5f, 0.5f, 1.0f};

// 2 to the power min(6, attempt) seconds: 2, 4, 8, 16, 32, 64, 64, ...
float backOffSeconds(int attempt) { return static_cast<float>(std::pow(2.0, std::min(6, attempt))); }

}  // namespace

// The strings are the names by which scenes, startRoutine and callLater reach the members, so they
// must stay as they are even where the member is spelt differently, as with "RewardedadUnitId".
void AdsManger::describe(engine::ClassBuilder<AdsManger>& c) {
    c.setting("mySdkKey", &AdsManger::mySdkKey);
    c.setting("maxInter1", &AdsManger::maxInter1);
    c.setting("maxInter2", &AdsManger::maxInter2);
    c.setting("maxInter3", &AdsManger::maxInter3);
    c.setting("RewardedadUnitId", &AdsManger::rewardedAdUnitId);
    c.setting("BanneradUnitId", &AdsManger::bannerAdUnitId);
    c.setting("korrinId", &AdsManger::korrinId);
    c.setting("korrinInter1", &AdsManger::korrinInter1);
    c.setting("korrinInter2", &AdsManger::korrinInter2);
    c.setting("conex", &AdsManger::conex);
    c.operation("ShowBanner", &AdsManger::showBanner);
    c.operation("HideBanner", &AdsManger::hideBanner);
    c.operation("TestIntegration", &AdsManger::testIntegration);
    c.operation("loadInters", &AdsManger::loadInters);
    c.operation("IsInterstitialAvailable", &AdsManger::isInterstitialAvailable);
    c.operation("showInterstitial", &AdsManger::showInterstitial);
    c.operation("InitializeInterstitialAds", &AdsManger::initializeInterstitialAds);
    c.operation("ShowRewardedVideo", &AdsManger::showRewardedVideo);
    c.operation("InitializeRewardedAds", &AdsManger::initializeRewardedAds);
    // Registered because backOff passes these two names to callLater; renaming one here means
    // renaming it in the load-failure handler as well.
    c.operation("ReloadInterstitials", &AdsManger::reloadInterstitials);
    c.operation("ReloadRewardedAd", &AdsManger::reloadRewardedAd);
    c.routine("InitializeSdks", &AdsManger::initializeSdks);
}

// ---------------------------------------------------------------- lifecycle

void AdsManger::onCreate() {
    Instance = this;
    // The deployment service is asked for only when a value is missing, and each value is filled
    // in on its own, so a setting from the scene wins.
    if (mySdkKey.empty() || bannerAdUnitId.empty()) {
        const auto& deployment = engine().service<ads::AdDeployment>();
        if (mySdkKey.empty()) mySdkKey = deployment.firstSdkKey;
        if (bannerAdUnitId.empty()) bannerAdUnitId = deployment.bannerUnitId;
    }
}

void AdsManger::onFirstFrame() { startRoutine("InitializeSdks"); }

void AdsManger::onDestroy() {
    subscriptions_.clear();  // waits for a first-SDK handler running now; none runs afterwards
    // Work already handed to the frame loop resolves its handle there and finds no manager.
    if (Instance == this) Instance = nullptr;
}

ads::FirstSdk& AdsManger::firstSdk() { return engine().service<ads::FirstSdk>(); }

ads::SecondSdkFacade& AdsManger::secondSdk() { return engine().service<ads::SecondSdk>().facade(); }

template <class... Args>
std::function<void(const Args&...)> AdsManger::inFrameLoop(void (AdsManger::*work)()) {
    // Captures a handle instead of this, because the handler runs on the SDK's thread and the
    // manager may be destroyed before the task runs. The loop's address is taken now, at
    // subscription, so the handler itself never touches the manager. The event's arguments are
    // dropped.
    return [manager = selfRef<AdsManger>(), loop = &engine().mainThread(), work](const Args&...) {
        loop->post(engine::InlineTask([manager, work] {
            if (AdsManger* m = manager.get()) (m->*work)();
        }));
    };
}

template <class... Args>
std::function<void(const std::string&, const Args&...)> AdsManger::inFrameLoopWithUnit(
    void (AdsManger::*work)(const std::string&)) {
    return [manager = selfRef<AdsManger>(), loop = &engine().mainThread(), work](const std::string& unitId,
                                                                                 const Args&...) {
        // The identifier is copied into the task, since the event's reference need not outlive the
        // handler.
        loop->post(engine::InlineTask([manager, work, unit = std::string(unitId)] {
            if (AdsManger* m = manager.get()) (m->*work)(unit);
        }));
    };
}

// Suppose all three interstitial units fail, round after round. The first failure makes the
// counter 1 and schedules a reload in 2 seconds; the other two only raise it to 3. The next
// round's first failure makes it 4 and waits 16 seconds, and the one after makes it 7, capped at
// 64 seconds. The reload operation must clear reloadPending, or no further reload would be
// scheduled.
void AdsManger::backOff(int& retryAttempt, bool& reloadPending, std::string_view reload) {
    ++retryAttempt;
    if (reloadPending) return;  // one pending reload serves every failure before it
    reloadPending = true;
    callLater(reload, backOffSeconds(retryAttempt));
}

// ---------------------------------------------------------------- start-up

engine::Routine AdsManger::initializeSdks() {
    co_yield engine::waitSeconds(0.0f);

    ads::FirstSdk& first = firstSdk();
    first.setSdkKey(mySdkKey);
    first.setAgeRestrictedUser(false);
    first.setDoNotSell(false);
    // Subscribed before initialize, as the event comes from another thread and could otherwise be
    // missed. The key and the privacy flags are set before it too.
    subscriptions_.push_back(
        first.events().initialized.subscribe(inFrameLoop<ads::SdkConfiguration>(&AdsManger::onSdkInitialized)));
    first.initialize({});
    // Requests the unit that is tried first without waiting for the initialised event, which later
    // loads all three.
    first.loadInterstitial(maxInter3);

    // The dispatch object's presence is taken to mean that the second SDK is already up, so a
    // later manager does not initialise it again.
    if (!engine().objects().find(ads::kEventDispatchObjectName))
        secondSdk().initialize(korrinId, {korrinInter1, korrinInter2});
    ads::SecondSdkFacade& second = secondSdk();
    if (!second.isInterstitialReady()) second.loadInterstitial();
    // This handler captures this directly, so it depends on onDestroy dropping the subscription.
    subscriptions_.push_back(second.events().interstitialShowFailed.subscribe(
        [this](const ads::SecondSdkError& error) { onInterstitialAdShowFailed(error); }));  // raised in the frame loop
}

void AdsManger::onSdkInitialized() {
    initializeInterstitialAds();
    setUpBanner();
}

// Bottom centre on grey; until this has run, showing the banner shows nothing.
void AdsManger::setUpBanner() {
    firstSdk().createBanner(bannerAdUnitId, ads::BannerPosition::BottomCentre);
    firstSdk().setBannerBackgroundColor(bannerAdUnitId, kBannerGrey);
}

// ---------------------------------------------------------------- small operations

void AdsManger::showBanner() {
    firstSdk().showBanner(bannerAdUnitId);
    log().info("show banner");
}

void AdsManger::hideBanner() {
    firstSdk().hideBanner(bannerAdUnitId);
    log().info("hide banner");
}

void AdsManger::testIntegration() { firstSdk().showMediationDebugger(); }

void AdsManger::loadInters() { secondSdk().loadInterstitial(); }

bool AdsManger::isInterstitialAvailable() { return secondSdk().isInterstitialReady(); }

// ---------------------------------------------------------------- interstitials

void AdsManger::initializeInterstitialAds() {
    ads::FirstSdkEvents& events = firstSdk().events();
    subscriptions_.push_back(
        events.interstitialLoaded.subscribe(inFrameLoop<std::string>(&AdsManger::onInterstitialLoaded)));
    subscriptions_.push_back(
        events.interstitialLoadFailed.subscribe(inFrameLoop<std::string, int>(&AdsManger::onInterstitialLoadFailed)));
    subscriptions_.push_back(
        events.interstitialDisplayed.subscribe(inFrameLoopWithUnit<ads::AdInfo>(&AdsManger::onInterstitialDisplayed)));
    subscriptions_.push_back(events.interstitialDisplayFailed.subscribe(
        inFrameLoopWithUnit<ads::ErrorInfo, ads::AdInfo>(&AdsManger::onInterstitialDisplayFailed)));
    subscriptions_.push_back(events.rewardedAdReceivedRewardWithInfo.subscribe(
        [](const std::string&, const ads::Reward&, const ads::AdInfo&) {}));
    subscriptions_.push_back(
        events.interstitialHidden.subscribe(inFrameLoop<std::string>(&AdsManger::onInterstitialHidden)));
    // Comes after the subscriptions, so that the outcome of these loads reaches the handlers.
    loadInterstitials();
}

void AdsManger::loadInterstitials() {
    ads::FirstSdk& first = firstSdk();
    first.loadInterstitial(maxInter3);
    first.loadInterstitial(maxInter2);
    first.loadInterstitial(maxInter1);
}

void AdsManger::reloadInterstitials() {
    // Cleared before loading, so that a failure in this new round can schedule the next reload.
    interstitialReloadPending_ = false;
    loadInterstitials();
}

// Shows at most one ad. With unit 3 not ready and unit 2 ready, it shows unit 2 and asks neither
// unit 1 nor the second SDK. With nothing ready anywhere it does nothing.
void AdsManger::showInterstitial() {
    ads::FirstSdk& first = firstSdk();
    for (const std::string* unit : {&maxInter3, &maxInter2, &maxInter1}) {
        if (first.isInterstitialReady(*unit)) {
            first.showInterstitial(*unit);
            return;
        }
    }
    if (isInterstitialAvailable()) {
        secondSdk().showInterstitial(korrinInter1);
        // A show by the second SDK does not lead to onInterstitialHidden, so unit 3 is requested
        // again here.
        first.loadInterstitial(maxInter3);
    }
}

// The three units share one counter, so a success of any of them brings the next delay back to 2
// seconds. A reload already scheduled still runs.
void AdsManger::onInterstitialLoaded() { interstitialRetryAttempt_ = 0; }

void AdsManger::onInterstitialLoadFailed() {
    backOff(interstitialRetryAttempt_, interstitialReloadPending_, "ReloadInterstitials");
}

// "Dispayeeed" as written: the log line that replays and tests read; keep the spelling.
void AdsManger::onInterstitialDisplayed(const std::string& unitId) { log().info("Dispayeeed" + unitId); }

void AdsManger::onInterstitialDisplayFailed(const std::string& unitId) {
    ads::FirstSdk& first = firstSdk();
    // Unit 3 falls back to unit 2, and any other unit to unit 1; a failed unit 1 is therefore
    // tried again itself if it is ready.
    const std::string& fallback = unitId == maxInter3 ? maxInter2 : maxInter1;
    if (first.isInterstitialReady(fallback)) first.showInterstitial(fallback);  // not ready: it would fail again
    loadInterstitials();
}

void AdsManger::onInterstitialHidden() { loadInterstitials(); }

// The second try uses the other placement, korrinInter2. If no ad is ready the failure ends here,
// without requesting a load.
void AdsManger::onInterstitialAdShowFailed(const ads::SecondSdkError&) {
    ads::SecondSdkFacade& second = secondSdk();
    if (second.isInterstitialReady()) second.showInterstitial(korrinInter2);  // not ready: it would fail again
}

// ---------------------------------------------------------------- rewarded

void AdsManger::initializeRewardedAds() {
    ads::FirstSdkEvents& events = firstSdk().events();
    subscriptions_.push_back(
        events.rewardedAdLoaded.subscribe(inFrameLoop<std::string>(&AdsManger::onRewardedAdLoaded)));
    subscriptions_.push_back(
        events.rewardedAdLoadFailed.subscribe(inFrameLoop<std::string, int>(&AdsManger::onRewardedAdLoadFailed)));
    subscriptions_.push_back(
        events.rewardedAdDisplayFailed.subscribe(inFrameLoop<std::string, int>(&AdsManger::onRewardedAdDisplayFailed)));
    subscriptions_.push_back(events.rewardedAdDisplayed.subscribe([](const std::string&) {}));
    subscriptions_.push_back(events.rewardedAdClicked.subscribe([](const std::string&) {}));
    subscriptions_.push_back(events.rewardedAdHidden.subscribe([](const std::string&) {}));
    subscriptions_.push_back(events.rewardedAdReceivedReward.subscribe([](const std::string&, const ads::Reward&) {}));
    loadRewardedAd();
}

// When no ad is ready, the call only requests one. Its arrival resets the retry counter and shows
// nothing, so the operation must be called again to show it.
void AdsManger::showRewardedVideo() {
    ads::FirstSdk& first = firstSdk();
    if (first.isRewardedAdReady(rewardedAdUnitId)) {
        first.showRewardedAd(rewardedAdUnitId);
    } else {
        loadRewardedAd();
    }
}

void AdsManger::loadRewardedAd() { firstSdk().loadRewardedAd(rewardedAdUnitId); }

void AdsManger::reloadRewardedAd() {
    rewardedReloadPending_ = false;
    loadRewardedAd();
}

void AdsManger::onRewardedAdLoaded() { rewardedRetryAttempt_ = 0; }

// With a single unit, failures in a row wait 2, 4, 8 seconds and so on, each reload clearing the
// flag before the next failure.
void AdsManger::onRewardedAdLoadFailed() { backOff(rewardedRetryAttempt_, rewardedReloadPending_, "ReloadRewardedAd"); }

// Loads again at once, without the back-off, because it was the display that failed and not a
// load.
void AdsManger::onRewardedAdDisplayFailed() { loadRewardedAd(); }

}  // namespace ads
