/*
 * Adds up frame times while the panel is active and rewrites the label from the total; hiding the
 * panel pauses the count without resetting it.
 */
#include "call/timer.h"

#include <cmath>
#include <string>

#include <fmt/format.h>

#include "platform/engine/widgets.h"

namespace call {

namespace {

// A whole number with at least two digits and a leading zero below 10: "05", "100", "-05".
std::string twoDigits(float wholeNumber) {
    // The sign is written apart because the width of two would count it: -5 would come out as
    // "-5".
    return fmt::format("{}{:02.0f}", wholeNumber < 0.0f ? "-" : "", std::fabs(wholeNumber));
}

}  // namespace

void Timer::describe(engine::ClassBuilder<Timer>& c) {
    c.setting("timer", &Timer::timer);
    c.setting("CallAnsweredPanel", &Timer::callAnsweredPanel);
}

void Timer::onFrame() {
    if (!callAnsweredPanel->activeSelf()) return;
    timer += deltaTime();
    const float minutes = std::floor(timer / 60.0f);
    // Floored because the format rounds: 59.7 seconds would otherwise show as "00:60".
    const float seconds = std::floor(std::fmod(timer, 60.0f));
    const std::string text = fmt::format("{0}:{1}", twoDigits(minutes), twoDigits(seconds));
    log().info(text);
    object().requireComponent<engine::Text>().setText(text);
}

}  // namespace call
