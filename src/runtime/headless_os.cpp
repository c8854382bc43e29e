/*
 * Stands in for the device's services by changing plain state and writing log lines. A permission
 * request only queues until answerPending() settles it. The share sheet and address opener keep
 * even empty requests, with a warning. The device controls compare each call with the state they
 * hold, so a repeated one is neither logged nor passed to the host.
 */
#include "runtime/headless_os.h"

#include <algorithm>

#include <fmt/format.h>
#include <fmt/ranges.h>

namespace runtime {

void HeadlessPermissions::request(std::string_view permission) {
    requests_.emplace_back(permission);
    pending_.emplace_back(permission);
}

void HeadlessPermissions::answerPending() {
    for (const std::string& p : pending_) {
        // A permission asked for twice is answered once: the second insert reports false.
        if (!answered_.insert(p).second) continue;
        if (answer_) granted_.insert(p);
    }
    pending_.clear();
}

void RecordingShareSheet::show(const engine::ShareRequest& request) {
    shown_.push_back(request);
    if (request.text.empty()) log_.warning("share sheet: nothing to share (empty text)");
}

void RecordingAddressOpener::open(std::string_view address) {
    opened_.emplace_back(address);
    if (address.empty()) log_.warning("address opener: no address to open (empty text)");
}

void LoggedDeviceControls::vibrate(std::span<const int> patternMilliseconds) {
    // Only the same pattern while already vibrating is a repeat: after [1000, 500], another [1000,
    // 500] returns here.
    if (vibration_ &&
        std::equal(vibration_->begin(), vibration_->end(), patternMilliseconds.begin(), patternMilliseconds.end()))
        return;
    // The span is borrowed, so the pattern is copied for the next comparison.
    vibration_.emplace(patternMilliseconds.begin(), patternMilliseconds.end());
    log_.info(fmt::format("vibrate [{}] repeated", fmt::join(patternMilliseconds, ", ")));
    if (host_) host_->vibrate(patternMilliseconds);
}

void LoggedDeviceControls::stopVibrating() {
    if (!vibration_) return;
    vibration_.reset();
    log_.info("vibrate off");
    if (host_) host_->stopVibrating();
}

void LoggedDeviceControls::keepScreenOn(bool on) {
    if (screenKeptOn_ == on) return;
    screenKeptOn_ = on;
    log_.info(on ? "wake lock on" : "wake lock off");
    if (host_) host_->keepScreenOn(on);
}

void LoggedDeviceControls::setFullScreen(bool on) {
    if (fullScreen_ == on) return;
    fullScreen_ = on;
    log_.info(on ? "full screen on" : "full screen off");
    if (host_) host_->setFullScreen(on);
}

}  // namespace runtime
