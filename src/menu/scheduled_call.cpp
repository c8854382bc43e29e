#include "menu/scheduled_call.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

namespace menu {

namespace {

constexpr double kLastMinuteOfDay = 23 * 3600.0 + 59 * 60.0;

// The first whole minute after the given seconds into the day, within today.
double nextWholeMinute(double secondsIntoDay) {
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
    c.operation("callIn", &ScheduledCall::callIn);
    c.operation("callAtClockTime", &ScheduledCall::callAtClockTime);
    c.operation("moveClockTime", &ScheduledCall::moveClockTime);
    c.operation("showCancel", &ScheduledCall::showCancel);
    c.operation("cancel", &ScheduledCall::cancel);
}

void ScheduledCall::onFirstFrame() {
    // The first choice: five minutes from now, on a whole five minutes.
    const double now = engine().time().secondsIntoDay();
    clockTimeChoice_ = std::min(kLastMinuteOfDay, std::ceil((now + 5 * 60.0) / 300.0) * 300.0);
    showClockTime();
}

void ScheduledCall::onFrame() {
    if (cancelButton->activeSelf() && clock() >= cancelHiddenAt_) cancelButton->setActive(false);
    if (dueAt_ && clock() >= *dueAt_) {
        dueAt_.reset();
        engine().scenes().load(callScene);
    }
}

void ScheduledCall::callIn(float seconds) {
    choices->setActive(false);
    if (seconds <= 0.0f) {
        engine().scenes().load(callScene);
        return;
    }
    dueAt_ = clock() + static_cast<double>(seconds);
    cancelButton->setActive(false);
    waitingScreen->setActive(true);
    log().info(fmt::format("call due in {:g} s", seconds));
}

void ScheduledCall::callAtClockTime() {
    const double wait = clockTimeChoice_ - engine().time().secondsIntoDay();
    callIn(static_cast<float>(std::max(0.0, wait)));
}

void ScheduledCall::moveClockTime(float minutes) {
    const double earliest = nextWholeMinute(engine().time().secondsIntoDay());
    clockTimeChoice_ = std::clamp(clockTimeChoice_ + minutes * 60.0, earliest, kLastMinuteOfDay);
    showClockTime();
}

void ScheduledCall::showClockTime() {
    const int minutes = static_cast<int>(clockTimeChoice_ / 60.0);
    clockTimeLabel->setText(fmt::format("At {:02}:{:02}", minutes / 60, minutes % 60));
}

void ScheduledCall::showCancel() {
    cancelHiddenAt_ = clock() + static_cast<double>(cancelSeconds);
    cancelButton->setActive(true);
}

void ScheduledCall::cancel() {
    dueAt_.reset();
    cancelButton->setActive(false);
    waitingScreen->setActive(false);
    log().info("call cancelled");
}

}  // namespace menu
