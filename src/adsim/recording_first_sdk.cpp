/*
 * Keeps the call texts and the calling threads behind one mutex, so code under test may call from
 * several threads while the test reads. Each SDK call that is recorded goes through record()
 * before it does anything else. Readiness answers come from two sets that the test fills.
 */
#include "adsim/recording_first_sdk.h"

#include <fmt/format.h>

namespace adsim {

namespace {

const char* flag(bool value) { return value ? "true" : "false"; }

const char* positionName(ads::BannerPosition position) {
    return position == ads::BannerPosition::BottomCentre ? "bottom-centre" : "top-centre";
}

}  // namespace

void RecordingFirstSdk::record(std::string call) {
    std::lock_guard lock(mutex_);
    calls_.push_back(std::move(call));
    threads_.insert(std::this_thread::get_id());
}

// Returns a copy made under the lock, so the caller can walk it while other threads go on
// recording.
std::vector<std::string> RecordingFirstSdk::calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

// Only the texts go; callingThreads() still reports threads from before the clearing.
void RecordingFirstSdk::clearCalls() {
    std::lock_guard lock(mutex_);
    calls_.clear();
}

std::set<std::thread::id> RecordingFirstSdk::callingThreads() const {
    std::lock_guard lock(mutex_);
    return threads_;
}

void RecordingFirstSdk::setAgeRestrictedUser(bool ageRestricted) {
    record(fmt::format("setAgeRestrictedUser({})", flag(ageRestricted)));
}

void RecordingFirstSdk::setDoNotSell(bool doNotSell) { record(fmt::format("setDoNotSell({})", flag(doNotSell))); }

void RecordingFirstSdk::initialize(const std::vector<std::string>& adUnitIds) {
    record(fmt::format("initialize([{}])", fmt::join(adUnitIds, ", ")));
    // Raised with the mutex free, so a handler may call this SDK again from inside the event; such
    // calls are listed after initialize.
    if (initializedAtOnce_) events_.initialized.raise(ads::SdkConfiguration{"ZZ", true});
}

bool RecordingFirstSdk::isInterstitialReady(const std::string& unitId) {
    // record() takes the mutex itself, so it has to finish before the lock below, or the thread
    // would block on itself.
    record("isInterstitialReady(" + unitId + ")");
    std::lock_guard lock(mutex_);
    return readyInterstitials_.contains(unitId);
}

bool RecordingFirstSdk::isRewardedAdReady(const std::string& unitId) {
    record("isRewardedAdReady(" + unitId + ")");
    std::lock_guard lock(mutex_);
    return readyRewarded_.contains(unitId);
}

void RecordingFirstSdk::createBanner(const std::string& unitId, ads::BannerPosition position) {
    record(fmt::format("createBanner({}, {})", unitId, positionName(position)));
}

void RecordingFirstSdk::setBannerBackgroundColor(const std::string& unitId, engine::Color color) {
    record(fmt::format("setBannerBackgroundColor({}, {} {} {} {})", unitId, color.r, color.g, color.b, color.a));
}

void RecordingFirstSdk::setInterstitialReady(const std::string& unitId, bool ready) {
    std::lock_guard lock(mutex_);
    if (ready) readyInterstitials_.insert(unitId);
    else readyInterstitials_.erase(unitId);
}

void RecordingFirstSdk::setRewardedAdReady(const std::string& unitId, bool ready) {
    std::lock_guard lock(mutex_);
    if (ready) readyRewarded_.insert(unitId);
    else readyRewarded_.erase(unitId);
}

}  // namespace adsim
