// A call that rings later: in a number of seconds or at a clock time today. While it waits the
// screen is black, as if the phone were off; a tap on it shows a small "Cancel call" button for a
// few seconds, nothing else. The wait is on the device's clock, not on frames: a page that was
// frozen past the due time rings as soon as it runs again. The tap that makes the choice takes the
// app to full screen and keeps the screen on (the call screen lets go of both when it ends); cancel
// lets go of them at once. A call requested at start (StartRequests) is scheduled on the first
// frame, from a caller found by name; an unknown name is a warning and a notice on the menu.
#pragma once

#include <optional>
#include <string>

#include "platform/engine/class_info.h"
#include "platform/engine/component.h"
#include "platform/engine/widgets.h"

namespace menu {

class ScheduledCall : public engine::Component {
public:
    std::string callScene = "Call";
    float cancelSeconds = 3.0f;                // how long a tap on the black screen shows the cancel button
    engine::ObjectRef choices;                 // the panel of choices, hidden once one is made
    engine::ObjectRef waitingScreen;           // black, over the whole menu, while the call waits
    engine::ObjectRef cancelButton;            // on the waiting screen
    engine::Ref<engine::Text> clockTimeLabel;  // the clock-time choice: "At 14:05"
    engine::Ref<engine::Text> notice;          // shown with the reason a requested call was refused

    static void describe(engine::ClassBuilder<ScheduledCall>& c);

    // Rings in that many seconds on the clock; 0 or less (or not a number) rings now.
    void callIn(float seconds);
    // Rings at the clock time chosen (at once when that time has passed meanwhile).
    void callAtClockTime();
    // Moves the clock-time choice by that many minutes, kept within the rest of today.
    void moveClockTime(float minutes);
    void showCancel();
    void cancel();

protected:
    void onFirstFrame() override;
    void onFrame() override;

private:
    void takeRequestedCall();
    void showClockTime();
    double clock() const { return engine().time().clockSeconds(); }

    std::optional<double> dueAt_;   // clock seconds
    double cancelHiddenAt_ = 0.0;   // clock seconds
    double clockTimeChoice_ = 0.0;  // seconds into the day, on a whole minute
};

}  // namespace menu
