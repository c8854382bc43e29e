#include "ads/ads_manger.h"

#include <algorithm>
#include <cmath>

#include "platform/ads/deployment.h"

AdsManger* AdsManger::Instance = nullptr;

namespace {

constexpr engine::Color kBannerGrey{0.5f, 0.5f, 0.5f, 1.0f};

// 2 to the power min(6, attempt) seconds: 2, 4, 8, 16, 32, 64, 64, ...
float backOffSeconds(int attempt) { return static_cast<float>(std::pow(2.0, std::min(6, attempt))); }

}  // namespace

void AdsManger::describe(engine::ClassBuilder<AdsManger>& c) {
    c.setting("mySdkKey", &AdsManger::mySdkKey);
    c.setting("maxInter1", &AdsManger::maxInter1);
    c.setting("maxInter2", &AdsManger::maxInter2);
    c.setting("maxInter3", &AdsManger::maxInter3);
    c.setting("RewardedadUnitId", &AdsManger::RewardedadUnitId);
    c.setting("BanneradUnitId", &AdsManger::BanneradUnitId);
    c.setting("korrinId", &AdsManger::korrinId);
    c.setting("korrinInter1", &AdsManger::korrinInter1);
    c.setting("korrinInter2", &AdsManger::korrinInter2);
    c.setting("conex", &AdsManger::conex);
    c.operation("ShowBanner", &AdsManger::ShowBanner);
    c.operation("HideBanner", &AdsManger::HideBanner);
    c.operation("TestIntegration", &AdsManger::TestIntegration);
    c.operation("loadInters", &AdsManger::loadInters);
    c.operation("IsInterstitialAvailable", &AdsManger::IsInterstitialAvailable);
    c.operation("showInterstitial", &AdsManger::showInterstitial);
    c.operation("InitializeInterstitialAds", &AdsManger::InitializeInterstitialAds);
    c.operation("ShowRewardedVideo", &AdsManger::ShowRewardedVideo);
    c.operation("InitializeRewardedAds", &AdsManger::InitializeRewardedAds);
    c.operation("ReloadInterstitials", &AdsManger::ReloadInterstitials);
    c.operation("ReloadRewardedAd", &AdsManger::ReloadRewardedAd);
    c.routine("InitializeSdks", &AdsManger::InitializeSdks);
}

// ---------------------------------------------------------------- lifecycle

void AdsManger::onCreate() {
    Instance = this;
    if (mySdkKey.empty() || BanneradUnitId.empty()) {
        const auto& deployment = engine().service<ads::AdDeployment>();
        if (mySdkKey.empty()) mySdkKey = deployment.firstSdkKey;
        if (BanneradUnitId.empty()) BanneradUnitId = deployment.bannerUnitId;
    }
}

void AdsManger::onFirstFrame() { startRoutine("InitializeSdks"); }

void AdsManger::onDestroy() {
    subscriptions.clear();  // waits for a first-SDK handler running now; none runs afterwards
    // Work already handed to the frame loop resolves its handle there and finds no manager.
    if (Instance == this) Instance = nullptr;
}

ads::FirstSdk& AdsManger::firstSdk() { return engine().service<ads::FirstSdk>(); }

ads::SecondSdkFacade& AdsManger::secondSdk() { return engine().service<ads::SecondSdk>().facade(); }

template <class... Args>
std::function<void(const Args&...)> AdsManger::inFrameLoop(void (AdsManger::*work)()) {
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
        loop->post(engine::InlineTask([manager, work, unit = std::string(unitId)] {
            if (AdsManger* m = manager.get()) (m->*work)(unit);
        }));
    };
}

void AdsManger::BackOff(int& retryAttempt, bool& reloadPending, std::string_view reload) {
    ++retryAttempt;
    if (reloadPending) return;  // one pending reload serves every failure before it
    reloadPending = true;
    callLater(reload, backOffSeconds(retryAttempt));
}

// ---------------------------------------------------------------- start-up

engine::Routine AdsManger::InitializeSdks() {
    co_yield engine::waitSeconds(0.0f);

    ads::FirstSdk& first = firstSdk();
    first.setSdkKey(mySdkKey);
    first.setAgeRestrictedUser(false);
    first.setDoNotSell(false);
    subscriptions.push_back(
        first.events().initialized.subscribe(inFrameLoop<ads::SdkConfiguration>(&AdsManger::OnSdkInitialized)));
    first.initialize({});
    first.loadInterstitial(maxInter3);

    if (!engine().objects().find(ads::kEventDispatchObjectName))
        secondSdk().initialize(korrinId, {korrinInter1, korrinInter2});
    ads::SecondSdkFacade& second = secondSdk();
    if (!second.isInterstitialReady()) second.loadInterstitial();
    subscriptions.push_back(second.events().interstitialShowFailed.subscribe(
        [this](const ads::SecondSdkError& error) { onInterstitialAdShowFailed(error); }));  // raised in the frame loop
}

void AdsManger::OnSdkInitialized() {
    InitializeInterstitialAds();
    SetUpBanner();
}

// Bottom centre on grey; until this has run, showing the banner shows nothing.
void AdsManger::SetUpBanner() {
    firstSdk().createBanner(BanneradUnitId, ads::BannerPosition::BottomCentre);
    firstSdk().setBannerBackgroundColor(BanneradUnitId, kBannerGrey);
}

// ---------------------------------------------------------------- small operations

void AdsManger::ShowBanner() {
    firstSdk().showBanner(BanneradUnitId);
    log().info("show banner");
}

void AdsManger::HideBanner() {
    firstSdk().hideBanner(BanneradUnitId);
    log().info("hide banner");
}

void AdsManger::TestIntegration() { firstSdk().showMediationDebugger(); }

void AdsManger::loadInters() { secondSdk().loadInterstitial(); }

bool AdsManger::IsInterstitialAvailable() { return secondSdk().isInterstitialReady(); }

// ---------------------------------------------------------------- interstitials

void AdsManger::InitializeInterstitialAds() {
    ads::FirstSdkEvents& events = firstSdk().events();
    subscriptions.push_back(
        events.interstitialLoaded.subscribe(inFrameLoop<std::string>(&AdsManger::OnInterstitialLoaded)));
    subscriptions.push_back(
        events.interstitialLoadFailed.subscribe(inFrameLoop<std::string, int>(&AdsManger::OnInterstitialLoadFailed)));
    subscriptions.push_back(
        events.interstitialDisplayed.subscribe(inFrameLoopWithUnit<ads::AdInfo>(&AdsManger::OnInterstitialDisplayed)));
    subscriptions.push_back(events.interstitialDisplayFailed.subscribe(
        inFrameLoopWithUnit<ads::ErrorInfo, ads::AdInfo>(&AdsManger::OnInterstitialDisplayFailed)));
    subscriptions.push_back(events.rewardedAdReceivedRewardWithInfo.subscribe(
        [](const std::string&, const ads::Reward&, const ads::AdInfo&) {}));
    subscriptions.push_back(
        events.interstitialHidden.subscribe(inFrameLoop<std::string>(&AdsManger::OnInterstitialHidden)));
    LoadInterstitials();
}

void AdsManger::LoadInterstitials() {
    ads::FirstSdk& first = firstSdk();
    first.loadInterstitial(maxInter3);
    first.loadInterstitial(maxInter2);
    first.loadInterstitial(maxInter1);
}

void AdsManger::ReloadInterstitials() {
    interstitialReloadPending = false;
    LoadInterstitials();
}

void AdsManger::showInterstitial() {
    ads::FirstSdk& first = firstSdk();
    for (const std::string* unit : {&maxInter3, &maxInter2, &maxInter1}) {
        if (first.isInterstitialReady(*unit)) {
            first.showInterstitial(*unit);
            return;
        }
    }
    if (IsInterstitialAvailable()) {
        secondSdk().showInterstitial(korrinInter1);
        first.loadInterstitial(maxInter3);
    }
}

void AdsManger::OnInterstitialLoaded() { interstitialRetryAttempt = 0; }

void AdsManger::OnInterstitialLoadFailed() {
    BackOff(interstitialRetryAttempt, interstitialReloadPending, "ReloadInterstitials");
}

// "Dispayeeed" as written: the log line that replays and tests read; keep the spelling.
void AdsManger::OnInterstitialDisplayed(const std::string& unitId) { log().info("Dispayeeed" + unitId); }

void AdsManger::OnInterstitialDisplayFailed(const std::string& unitId) {
    ads::FirstSdk& first = firstSdk();
    const std::string& fallback = unitId == maxInter3 ? maxInter2 : maxInter1;
    if (first.isInterstitialReady(fallback)) first.showInterstitial(fallback);  // not ready: it would fail again
    LoadInterstitials();
}

void AdsManger::OnInterstitialHidden() { LoadInterstitials(); }

void AdsManger::onInterstitialAdShowFailed(const ads::SecondSdkError&) {
    ads::SecondSdkFacade& second = secondSdk();
    if (second.isInterstitialReady()) second.showInterstitial(korrinInter2);  // not ready: it would fail again
}

// ---------------------------------------------------------------- rewarded

void AdsManger::InitializeRewardedAds() {
    ads::FirstSdkEvents& events = firstSdk().events();
    subscriptions.push_back(
        events.rewardedAdLoaded.subscribe(inFrameLoop<std::string>(&AdsManger::OnRewardedAdLoaded)));
    subscriptions.push_back(
        events.rewardedAdLoadFailed.subscribe(inFrameLoop<std::string, int>(&AdsManger::OnRewardedAdLoadFailed)));
    subscriptions.push_back(
        events.rewardedAdDisplayFailed.subscribe(inFrameLoop<std::string, int>(&AdsManger::OnRewardedAdDisplayFailed)));
    subscriptions.push_back(events.rewardedAdDisplayed.subscribe([](const std::string&) {}));
    subscriptions.push_back(events.rewardedAdClicked.subscribe([](const std::string&) {}));
    subscriptions.push_back(events.rewardedAdHidden.subscribe([](const std::string&) {}));
    subscriptions.push_back(events.rewardedAdReceivedReward.subscribe([](const std::string&, const ads::Reward&) {}));
    LoadRewardedAd();
}

void AdsManger::ShowRewardedVideo() {
    ads::FirstSdk& first = firstSdk();
    if (first.isRewardedAdReady(RewardedadUnitId)) {
        first.showRewardedAd(RewardedadUnitId);
    } else {
        LoadRewardedAd();
    }
}

void AdsManger::LoadRewardedAd() { firstSdk().loadRewardedAd(RewardedadUnitId); }

void AdsManger::ReloadRewardedAd() {
    rewardedReloadPending = false;
    LoadRewardedAd();
}

void AdsManger::OnRewardedAdLoaded() { rewardedRetryAttempt = 0; }

void AdsManger::OnRewardedAdLoadFailed() { BackOff(rewardedRetryAttempt, rewardedReloadPending, "ReloadRewardedAd"); }

void AdsManger::OnRewardedAdDisplayFailed() { LoadRewardedAd(); }
