/*
 * Schedules one call and rings it by loading the call scene. A relative delay, a clock-time choice
 * and a call requested at start all end in callIn, which either loads the scene at once or stores
 * a due time that onFrame compares with the clock. The clock-time choice is kept in seconds into
 * the day, while the due time and the cancel button's hiding time are on the engine's running
 * clock.
 */
#include "menu/scheduled_call.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "menu/callers.h"

namespace menu {

namespace {

constexpr double kLastMinuteOfDay = 23 * 3600.0 + 59 * 60.0;

// The first whole minute after the given seconds into the day, within today.
double nextWholeMinute(double secondsIntoDay) {
    // Adding 1 before the floor makes the result strictly later: 14:00:00 and 14:00:30 both give
    // 14:01. The cap keeps it at 23:59 during the day's last minute.
    return std::min(kLastMinuteOfDay, std::floor(secondsIntoDay / 60.0 + 1.0) * 60.0);
}

}  // namespace

void ScheduledCall::describe(engine::ClassBuilder<ScheduledCall>& c) {
    c.setting("callScene", &ScheduledCall::callScene);
    c.setting("cancelSeconds", &ScheduledCall::cancelSeconds);
    c.setting("choices", &ScheduledCall::choices);
    c.setting("waitingScreen", &ScheduledCall::waitingScreen);
    c.setting("cancelButton", &ScheduledCall::cancelButton);
    c.setting("clockTimeLabel", &ScheduledCall::clockTimeLabel);
    c.setting("notice", &ScheduledCall::notice);
    c.operation("callIn", &ScheduledCall::callIn);
    c.operation("callAtClockTime", &ScheduledCall::callAtClockTime);
    c.operation("moveClockTime", &ScheduledCall::moveClockTime);
    c.operation("showCancel", &ScheduledCall::showCancel);
    c.operation("cancel", &ScheduledCall::cancel);
}

void ScheduledCall::onFirstFrame() {
    // The first choice: the first whole five minutes at least five minutes from now.
    const double now = engine().time().secondsIntoDay();
    // At 14:02:10 (50530 s), five minutes more is 50830, rounded up to 51000, which is 14:10. At
    // 23:56 the rounding would pass midnight, so 23:59 is taken.
    clockTimeChoice_ = std::min(kLastMinuteOfDay, std::ceil((now + 5 * 60.0) / 300.0) * 300.0);
    showClockTime();
    takeRequestedCall();
}

void ScheduledCall::takeRequestedCall() {
    // The service is optional: without it, or without a waiting request, the menu stays as it is.
    auto* start = engine().optionalService<engine::StartRequests>();
    const std::optional<engine::RequestedCall> call = start ? start->takeCall() : std::nullopt;
    if (!call) return;
    if (!findCaller(call->callerName)) {
        const std::string text = fmt::format("No saved caller is named \"{}\"", call->callerName);
        log().warning(fmt::format("{}: {}", call->origin, text));
        notice->setText(text);
        notice->object().setActive(true);
        return;
    }
    callIn(call->inSeconds);
}

void ScheduledCall::onFrame() {
    if (cancelButton->activeSelf() && clock() >= cancelHiddenAt_) cancelButton->setActive(false);
    if (dueAt_ && clock() >= *dueAt_) {
        // Cleared before loading, so a further frame of this component cannot load the scene a
        // second time.
        dueAt_.reset();
        engine().scenes().load(callScene);
    }
}

void ScheduledCall::callIn(float seconds) {
    choices->setActive(false);
    engine().device().setFullScreen(true);  // a browser allows it only this close to the tap
    engine().device().keepScreenOn(true);
    if (!(seconds > 0.0f)) {  // NaN too
        engine().scenes().load(callScene);
        return;
    }
    dueAt_ = clock() + static_cast<double>(seconds);
    cancelButton->setActive(false);
    waitingScreen->setActive(true);
    log().info(fmt::format("call due in {:g} s", seconds));
}

void ScheduledCall::callAtClockTime() {
    // With 14:10 chosen at 14:08:30 the wait is 90 s; a time already passed gives a negative wait,
    // raised to 0, which rings at once.
    const double wait = clockTimeChoice_ - engine().time().secondsIntoDay();
    callIn(static_cast<float>(std::max(0.0, wait)));
}

void ScheduledCall::moveClockTime(float minutes) {
    const double earliest = nextWholeMinute(engine().time().secondsIntoDay());
    // std::clamp needs its lower bound no higher than its upper one; the cap in nextWholeMinute
    // guarantees that even after 23:59.
    clockTimeChoice_ = std::clamp(clockTimeChoice_ + minutes * 60.0, earliest, kLastMinuteOfDay);
    showClockTime();
}

void ScheduledCall::showClockTime() {
    // 51000 s is 850 minutes, shown as "At 14:10".
    const int minutes = static_cast<int>(clockTimeChoice_ / 60.0);
    clockTimeLabel->setText(fmt::format("At {:02}:{:02}", minutes / 60, minutes % 60));
}

void ScheduledCall::showCancel() {
    // Another tap restarts the full time instead of adding to what is left.
    cancelHiddenAt_ = clock() + static_cast<double>(cancelSeconds);
    cancelButton->setActive(true);
}

void ScheduledCall::cancel() {
    // Dropping the due time is what stops the call; the rest undoes the screen state callIn set up
    // for waiting.
    dueAt_.reset();
    cancelButton->setActive(false);
    waitingScreen->setActive(false);
    engine().device().keepScreenOn(false);
    engine().device().setFullScreen(false);
    log().info("call cancelled");
}

}  // namespace menu
