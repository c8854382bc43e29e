/*
 * Simulates loads, shows, banners and the debugger panel on app time, and reports results as
 * events. advance() sets now_, and due times and delays are measured against it, so calls between
 * two advances share one moment. Results pass through deliver(), which queues a function; the
 * delivery thread raises it, or deliverQueued() when there is no thread. The mutex guards the
 * queue and its flags, not the units, the banners or showing_.
 */
#include "adsim/simulated_first_sdk.h"

#include <fmt/format.h>

#include <algorithm>
#include <iterator>

#include "adsim/deployment_config.h"

namespace adsim {

namespace {

constexpr const char* kNetworkName = "simulated network";
// The one reward for every rewarded ad: updateScreen() promises it and closeFullScreenAd() pays
// it, so both have to read it here.
const ads::Reward kReward{"coins", 10};

}  // namespace

SimulatedFirstSdk::SimulatedFirstSdk(const AdNetworkSettings& settings, engine::Log& log, EventDelivery delivery)
    : settings_(settings.firstSdk), seed_(settings.seed), log_(log) {
    // Started in the body, when the members the loop uses are already constructed.
    if (delivery == EventDelivery::OwnThread) thread_ = std::thread([this] { deliveryLoop(); });
}

SimulatedFirstSdk::~SimulatedFirstSdk() {
    // Events still queued are raised before the object goes, here or by the loop, so the handlers
    // and what they use must still be alive.
    if (!thread_.joinable()) {
        deliverQueued();
        return;
    }
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

// ---------------------------------------------------------------- delivery thread

void SimulatedFirstSdk::deliver(std::function<void()> raise) {
    // Marks the step from an empty queue to a filled one: three events queued with no drain
    // between them call onQueued_ once. The hook runs after the lock is released, so it may call
    // deliverQueued().
    bool first = false;
    {
        std::lock_guard lock(mutex_);
        first = queue_.empty();
        queue_.push_back(std::move(raise));
    }
    wake_.notify_one();
    if (first && onQueued_ && !thread_.joinable()) onQueued_();
}

void SimulatedFirstSdk::deliveryLoop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) return;  // stopping, and everything delivered
        std::function<void()> raise = std::move(queue_.front());
        queue_.pop_front();
        // Tells waitUntilDelivered() that an event already off the queue is still being raised; an
        // empty queue alone does not mean done.
        delivering_ = true;
        // Handlers run unlocked, because one that causes another event reaches deliver(), which
        // takes this mutex.
        lock.unlock();
        raise();
        lock.lock();
        delivering_ = false;
        if (queue_.empty()) idle_.notify_all();
    }
}

void SimulatedFirstSdk::deliverQueued() {
    if (thread_.joinable()) return;
    std::unique_lock lock(mutex_);
    while (!queue_.empty()) {
        std::function<void()> raise = std::move(queue_.front());
        queue_.pop_front();
        lock.unlock();
        raise();  // may queue further events, which this loop delivers too
        lock.lock();
    }
}

// Not to be called from a handler on the delivery thread: delivering_ stays true until that
// handler returns, so the wait would not end.
void SimulatedFirstSdk::waitUntilDelivered() {
    if (!thread_.joinable()) return deliverQueued();
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return queue_.empty() && !delivering_; });
}

// ---------------------------------------------------------------- start-up and frames

void SimulatedFirstSdk::initialize(const std::vector<std::string>&) {
    if (!isWellFormedSdkKey(key_)) {
        log_.error(
            fmt::format("first ad SDK: refused the SDK key {}: a key is 86 letters, digits, '-' and '_'; "
                        "nothing was initialised",
                        maskKey(key_)));
        return;
    }
    // Every initialise call is answered by an initialised event, at once when initialised already.
    if (!initPending_) initDue_ = initialized_ ? now_ : now_ + settings_.initLatencySeconds;
    // Loads are accepted from here on, before the initialised event. A call made while another is
    // pending keeps its due time and shares its event: after a call at 10 with a latency of 0.5, a
    // second one at 10.3 is still answered in the first frame from 10.5.
    initRequested_ = true;
    initPending_ = true;
}

void SimulatedFirstSdk::advance(double now) {
    now_ = now;
    if (initPending_ && now >= initDue_) {
        initPending_ = false;
        initialized_ = true;
        // Queued ahead of the loop below, so handlers hear of the initialisation before any load
        // that ends in the same frame.
        deliver([this] { events_.initialized.raise(ads::SdkConfiguration{"ZZ", true}); });
    }
    for (auto& u : units_)
        if (auto outcome = u->sim.advance(now)) report(*u, *outcome);
}

// The kind is part of the identity: one id used for an interstitial and a rewarded ad gives two
// units. Each unit is allocated on its own, so the pointer in showing_ stays valid as units_
// grows.
SimulatedFirstSdk::Unit& SimulatedFirstSdk::unit(Kind kind, const std::string& id) {
    if (Unit* found = findUnit(kind, id)) return *found;
    units_.push_back(std::make_unique<Unit>(Unit{kind, id, SimulatedUnit(settings_.behaviourOf(id), seed_, id)}));
    return *units_.back();
}

SimulatedFirstSdk::Unit* SimulatedFirstSdk::findUnit(Kind kind, const std::string& id) {
    for (auto& u : units_)
        if (u->kind == kind && u->id == id) return u.get();
    return nullptr;
}

// ---------------------------------------------------------------- loads and shows

void SimulatedFirstSdk::load(Kind kind, const std::string& id) {
    Unit& u = unit(kind, id);
    if (!initRequested_) {
        report(u, LoadOutcome{false, ads::kErrorNotInitialized, 1});
        return;
    }
    if (auto outcome = u.sim.load(now_)) report(u, *outcome);
}

void SimulatedFirstSdk::report(const Unit& u, const LoadOutcome& outcome) {
    // An outcome with requests at 2 queues two events. The id is copied into each function, which
    // may run later and on the delivery thread.
    for (int i = 0; i < outcome.requests; ++i) {
        if (u.kind == Kind::Interstitial) {
            if (outcome.loaded) deliver([this, id = u.id] { events_.interstitialLoaded.raise(id); });
            else
                deliver(
                    [this, id = u.id, code = outcome.errorCode] { events_.interstitialLoadFailed.raise(id, code); });
        } else {
            if (outcome.loaded) deliver([this, id = u.id] { events_.rewardedAdLoaded.raise(id); });
            else deliver([this, id = u.id, code = outcome.errorCode] { events_.rewardedAdLoadFailed.raise(id, code); });
        }
    }
}

bool SimulatedFirstSdk::isInterstitialReady(const std::string& unitId) {
    // Looks up without creating, so asking about an unknown id gives false and adds no line to the
    // debugger panel.
    const Unit* u = findUnit(Kind::Interstitial, unitId);
    return u && u->sim.ready();
}

bool SimulatedFirstSdk::isRewardedAdReady(const std::string& unitId) {
    const Unit* u = findUnit(Kind::Rewarded, unitId);
    return u && u->sim.ready();
}

void SimulatedFirstSdk::show(Kind kind, const std::string& id) {
    Unit& u = unit(kind, id);
    // The argument says whether the screen is free: an ad of either kind that is still showing
    // makes it false.
    const ShowOutcome outcome = u.sim.show(!showing_.has_value());
    const ads::AdInfo info{id, kNetworkName, 0.0};
    if (outcome.displayed) showing_ = Showing{&u, now_};
    if (kind == Kind::Interstitial) {
        if (outcome.displayed) {
            deliver([this, id, info] { events_.interstitialDisplayed.raise(id, info); });
        } else {
            const ads::ErrorInfo error{outcome.errorCode,
                                       outcome.errorCode == ads::kErrorNotReady ? "not ready" : "display failed"};
            deliver([this, id, error, info] { events_.interstitialDisplayFailed.raise(id, error, info); });
        }
    } else {
        if (outcome.displayed) deliver([this, id] { events_.rewardedAdDisplayed.raise(id); });
        else deliver([this, id, code = outcome.errorCode] { events_.rewardedAdDisplayFailed.raise(id, code); });
    }
}

bool SimulatedFirstSdk::closeFullScreenAd() {
    if (!showing_) return false;
    Unit& u = *showing_->unit;
    // With a delay of 5 seconds, an ad shown at 20 stays up until now_ reaches 25; an interstitial
    // has no such delay.
    if (u.kind == Kind::Rewarded && now_ < showing_->shownAt + settings_.rewardedCloseDelaySeconds) return false;
    u.sim.close();
    showing_.reset();
    if (u.kind == Kind::Interstitial) {
        deliver([this, id = u.id] { events_.interstitialHidden.raise(id); });
    } else {
        // One queued function keeps the three events together and in order, the reward before the
        // hiding. The reward is paid on closing, not when the delay ends.
        deliver([this, id = u.id] {
            events_.rewardedAdReceivedReward.raise(id, kReward);
            events_.rewardedAdReceivedRewardWithInfo.raise(id, kReward, ads::AdInfo{id, kNetworkName, 0.0});
            events_.rewardedAdHidden.raise(id);
        });
    }
    return true;
}

// ---------------------------------------------------------------- banners

SimulatedFirstSdk::Banner* SimulatedFirstSdk::findBanner(const std::string& id, const char* operation) {
    for (Banner& b : banners_)
        if (b.id == id) return &b;
    // createBanner() passes null, because there a missing banner is the normal case.
    if (operation) log_.warning(fmt::format("first ad SDK: {}: no banner was created for unit \"{}\"", operation, id));
    return nullptr;
}

void SimulatedFirstSdk::createBanner(const std::string& unitId, ads::BannerPosition position) {
    if (Banner* b = findBanner(unitId, nullptr)) {
        // A second creation only moves the banner; its colour and visibility stay.
        b->position = position;
        return;
    }
    banners_.push_back({unitId, position});
}

void SimulatedFirstSdk::setBannerBackgroundColor(const std::string& unitId, engine::Color color) {
    if (Banner* b = findBanner(unitId, "setBannerBackgroundColor")) b->background = color;
}

void SimulatedFirstSdk::showBanner(const std::string& unitId) {
    if (Banner* b = findBanner(unitId, "showBanner")) b->visible = true;
}

void SimulatedFirstSdk::hideBanner(const std::string& unitId) {
    if (Banner* b = findBanner(unitId, "hideBanner")) b->visible = false;
}

// ---------------------------------------------------------------- what the user sees

// In place, reusing the strings' memory: called every frame.
void SimulatedFirstSdk::updateScreen(AdScreen& screen) const {
    // Of several visible banners, the one created first is drawn.
    const auto visible = std::find_if(banners_.begin(), banners_.end(), [](const Banner& b) { return b.visible; });
    if (visible != banners_.end()) {
        BannerStrip& banner = held(screen.banner);
        banner.label = visible->id;
        banner.background = visible->background;
        // Set again each time, because the strip kept from the last call may still carry the y of
        // 0 from a top position.
        banner.rect = kBannerStrip;
        if (visible->position == ads::BannerPosition::TopCentre) banner.rect.y = 0.0f;
    } else {
        screen.banner.reset();
    }
    if (showing_) {
        const Unit& u = *showing_->unit;
        FullScreenAd& ad = held(screen.fullScreen);
        ad.headline.clear();
        ad.closeControl = kCloseControl;
        if (u.kind == Kind::Interstitial) {
            ad.kind = FullScreenAd::Kind::Interstitial;
            fmt::format_to(std::back_inserter(ad.headline), "Interstitial ad ({})", kNetworkName);
            ad.detail = u.id;
            ad.closable = true;
            ad.secondsUntilClosable = 0.0f;
        } else {
            ad.kind = FullScreenAd::Kind::Rewarded;
            fmt::format_to(std::back_inserter(ad.headline), "Rewarded ad ({})", kNetworkName);
            ad.detail.clear();
            fmt::format_to(std::back_inserter(ad.detail), "{}: watch to earn {} {}", u.id, kReward.amount,
                           kReward.label);
            // For an ad shown at 20 with a delay of 5, this gives 3 at time 22; at 25 it gives 0
            // and the ad becomes closable, just when closeFullScreenAd() begins to accept.
            const double left = showing_->shownAt + settings_.rewardedCloseDelaySeconds - now_;
            ad.closable = left <= 0.0;
            ad.secondsUntilClosable = ad.closable ? 0.0f : static_cast<float>(left);
        }
    } else {
        screen.fullScreen.reset();
    }
    if (debuggerOpen_) {
        DebuggerPanel& panel = held(screen.debugger);
        panel.maskedSdkKey = maskKey(key_);
        panel.initialized = initialized_;
        panel.ageRestrictedUser = ageRestricted_;
        panel.doNotSell = doNotSell_;
        panel.closeControl = kCloseControl;
        // The two loops below fill exactly this many lines through one iterator, units first and
        // then banners, so a further kind of line has to be counted here too.
        panel.units.resize(units_.size() + banners_.size());
        auto line = panel.units.begin();
        for (const auto& u : units_) {
            line->unitId = u->id;
            line->kind = u->kind == Kind::Interstitial ? "interstitial" : "rewarded";
            line->state = u->sim.state();
            line->errorCode = u->sim.state() == UnitState::Failed ? u->sim.lastErrorCode() : 0;
            ++line;
        }
        for (const Banner& b : banners_) {
            line->unitId = b.id;
            line->kind = "banner";
            line->state = b.visible ? UnitState::Showing : UnitState::Ready;
            line->errorCode = 0;
            ++line;
        }
    } else {
        screen.debugger.reset();
    }
}

}  // namespace adsim
