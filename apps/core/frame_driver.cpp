/*
 * Drives one frame at a time for a program that owns the loop. Two cursors, one over the actions
 * and one over the screenshots, move forward through lists in time order, and app time from the
 * runtime decides how far. performDue() feeds the script's actions in, step() advances the
 * runtime, drawIfChanged() draws and saves, and goesOn() compares the time with an end fixed at
 * construction.
 */
#include "frame_driver.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>
#include <utility>

#include "app_core.h"
#include "checked_json/checked_json.h"

namespace fakecall {

namespace {

// The margin absorbs rounding in the clock: an action at 2.0 is already due when app time reads
// 1.9999995.
constexpr double kTimeEpsilon = 1e-6;  // seconds: an action or screenshot at T is due once app time reaches T

}  // namespace

Replay Replay::load(const std::optional<std::filesystem::path>& script, std::vector<Screenshot> screenshots) {
    Replay replay{.scriptFile = script, .actions = {}, .screenshots = std::move(screenshots)};
    if (script)
        replay.actions = loadScript(*script, [](std::string_view name) { return host::keyByName(name).has_value(); });
    // The driver looks only at the next screenshot to see what is due and at the last to find the
    // end, so both depend on this order.
    std::stable_sort(replay.screenshots.begin(), replay.screenshots.end(),
                     [](const Screenshot& a, const Screenshot& b) { return a.seconds < b.seconds; });
    return replay;
}

FrameDriver::FrameDriver(runtime::Runtime& runtime, host::ScreenUi& ui, Replay replay, const DriverSettings& settings,
                         FrameOutput output)
    : runtime_(runtime), ui_(ui), replay_(std::move(replay)), settings_(settings), output_(std::move(output)) {
    end_ = endTime();
}

// A given length wins over the replay. Otherwise, with a last action at 3.0 and a last screenshot
// at 4.5, the run ends at 4.5; an infinite end never arrives.
double FrameDriver::endTime() const {
    if (settings_.seconds) return *settings_.seconds;
    if (!settings_.endsWithReplay) return std::numeric_limits<double>::infinity();
    double end = 0.0;
    if (!replay_.actions.empty()) end = std::max(end, replay_.actions.back().seconds);
    if (!replay_.screenshots.empty()) end = std::max(end, replay_.screenshots.back().seconds);
    return end;
}

bool FrameDriver::due(double seconds) const { return seconds <= runtime_.time().now() + kTimeEpsilon; }

bool FrameDriver::performDue() {
    // The cursor moves before the result is known, so a failed action is not tried again. Several
    // actions due at once are performed in the same call.
    while (nextAction_ < replay_.actions.size() && due(replay_.actions[nextAction_].seconds))
        if (!perform(replay_.actions[nextAction_++])) return false;
    return true;
}

bool FrameDriver::perform(const runtime::ReplayAction& action) {
    if (action.kind == runtime::ReplayAction::Kind::Key) {
        const std::optional<host::Key> key = host::keyByName(action.target);  // checked when the script loaded
        return !key || this->key(*key);
    }
    if (action.kind == runtime::ReplayAction::Kind::Type) {
        if (ui_.type(action.target)) return true;
        failure_ = fmt::format("{}:{}: no focused text field to type into at {:.3f} s",
                               replay_.scriptFile.value_or("").string(), action.line, runtime_.time().now());
        runtime_.log().error(failure_);
        return false;
    }
    if (runtime_.press(action.target)) return true;
    failure_ =
        fmt::format("{}:{}: no active object {} with a button at {:.3f} s", replay_.scriptFile.value_or("").string(),
                    action.line, checked_json::quotedName(action.target), runtime_.time().now());
    runtime_.log().error(failure_);
    return false;
}

// The screen gets the key first, whatever follows. The run ends only if the screen returns false,
// the key is Escape and escapeQuits is set.
bool FrameDriver::key(host::Key key) { return ui_.key(key) || key != host::Key::Escape || !settings_.escapeQuits; }

void FrameDriver::step(const host::Viewport& viewport) {
    // Size and insets are set before the step, so that the frame is worked out for the output as
    // it is now.
    runtime_.setScreenSize(viewport.width, viewport.height);
    runtime_.setScreenInsets(viewport.insets);
    runtime_.step();
}

void FrameDriver::drawIfChanged(const host::Viewport& viewport) {
    // Remembered before the loop below moves nextShot_ on, because the decision to present needs
    // it afterwards.
    const bool screenshotDue = nextShot_ < replay_.screenshots.size() && due(replay_.screenshots[nextShot_].seconds);
    // A screenshot's frame is always drawn; otherwise the output keeps showing the last one.
    if (!screenshotDue && !ui_.needsDraw(viewport)) return;
    ui_.draw(viewport);
    // One drawing serves every screenshot due. The cursor advances only after a save returns, so
    // one that throws still counts among screenshotsLeft().
    for (; nextShot_ < replay_.screenshots.size() && due(replay_.screenshots[nextShot_].seconds); ++nextShot_)
        output_.saveScreenshot(replay_.screenshots[nextShot_].file);  // before present: the frame as drawn
    const auto area = ui_.drawnArea();
    // Unless nothing looked different: the output shows the frame already.
    if (screenshotDue || !area || area->w > 0) {
        output_.present();
        ++presents_;
    }
    ui_.endFrame();
}

// An action exactly at the end still gets its frame: with the end at 5.0 and the time at 5.0, the
// time test fails, but an unperformed action at 5.0 keeps the run going. One at 6.0 does not.
bool FrameDriver::goesOn() const {
    const bool actionDue =
        nextAction_ < replay_.actions.size() && replay_.actions[nextAction_].seconds <= end_ + kTimeEpsilon;
    return runtime_.time().now() + kTimeEpsilon < end_ || actionDue;
}

std::span<const Screenshot> FrameDriver::screenshotsLeft() const {
    return std::span(replay_.screenshots).subspan(nextShot_);
}

}  // namespace fakecall
