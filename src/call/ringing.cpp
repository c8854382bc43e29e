/*
 * Runs an incoming call as a state machine that leaves Ringing once, for Answered or Over.
 * onCreate() notes the start time and starts the vibration, then a timeout in onFrame(), answer()
 * or decline() ends the ringing; each checks the state first, so the earliest wins. onDestroy()
 * resets the device however the call ended.
 */
#include "call/ringing.h"

#include <cmath>

#include <fmt/format.h>

namespace call {

namespace {

std::string refusePattern(const std::vector<float>& pattern) {
    if (pattern.empty() || pattern.size() > 16) return fmt::format("has {} durations, not 1 to 16", pattern.size());
    // The range test is negated so that NaN, which fails both comparisons, is refused too.
    for (float ms : pattern)
        if (!(ms >= 0.0f && ms <= 10000.0f)) return fmt::format("has {} ms, not 0 to 10000", ms);
    return {};
}

}  // namespace

void Ringing::describe(engine::ClassBuilder<Ringing>& c) {
    c.setting("ringSeconds", &Ringing::ringSeconds);
    c.setting("missedSeconds", &Ringing::missedSeconds);
    c.setting("ringtone", &Ringing::ringtone);
    c.setting("IncomingPanel", &Ringing::incomingPanel);
    c.setting("MissedCallPanel", &Ringing::missedCallPanel);
    c.setting("missedCallText", &Ringing::missedCallText);
    c.setting("callerName", &Ringing::callerName);
    c.setting("menuScene", &Ringing::menuScene);
    c.setting("vibrationPattern", &Ringing::vibrationPattern, &refusePattern);
    c.operation("answer", &Ringing::answer);
    c.operation("decline", &Ringing::decline);
    c.operation("ShowMenu", &Ringing::showMenu);
}

void Ringing::onCreate() {
    ringingSince_ = engine().time().clockSeconds();
    // Rounds to the nearest whole millisecond, so 499.6 becomes 500.
    for (float ms : vibrationPattern) pattern_.push_back(static_cast<int>(std::lround(ms)));
    engine().device().keepScreenOn(true);
    engine().device().vibrate(pattern_);
}

void Ringing::onDestroy() {
    engine().device().stopVibrating();
    engine().device().keepScreenOn(false);
    engine().device().setFullScreen(false);
}

void Ringing::onFrame() {
    if (state_ != State::Ringing) return;
    // Ringing since 100 with ringSeconds 30, the call is missed on the first frame at 130 or
    // later.
    if (engine().time().clockSeconds() - ringingSince_ >= static_cast<double>(ringSeconds)) showMissedCall();
}

void Ringing::answer() {
    if (state_ != State::Ringing) return;
    state_ = State::Answered;
    engine().device().stopVibrating();
}

void Ringing::decline() {
    if (state_ != State::Ringing) return;
    stopRinging();
    showMenu();
}

void Ringing::stopRinging() {
    // Leaving Ringing makes later button presses and frames do nothing while the missed-call panel
    // shows.
    state_ = State::Over;
    engine().device().stopVibrating();
    ringtone->stop();
}

void Ringing::showMissedCall() {
    stopRinging();
    incomingPanel->setActive(false);
    missedCallText->setText("Missed call from " + callerName->text());
    missedCallPanel->setActive(true);
    log().info("missed call");
    // The string must match the operation name that describe() gives showMenu().
    callLater("ShowMenu", missedSeconds);
}

void Ringing::showMenu() { engine().scenes().load(menuScene); }

}  // namespace call
