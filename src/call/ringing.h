// The ringing of an incoming call: unanswered for ringSeconds on the clock, the ringing stops
// and the missed-call panel says who called, then the menu comes back; the decline button ends
// the ringing at once and goes back to the menu without it. The call timer never starts either way.
// While it rings the phone vibrates in a ring pattern and the screen stays on; the call's end
// (the screen unloaded) lets the screen sleep again and leaves full screen.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/audio.h"
#include "platform/engine/class_info.h"
#include "platform/engine/component.h"
#include "platform/engine/widgets.h"

namespace call {

class Ringing : public engine::Component {
public:
    float ringSeconds = 30.0f;   // how long it rings unanswered, seconds on the clock
    float missedSeconds = 3.0f;  // how long the missed-call panel shows before the menu
    engine::Ref<engine::AudioSource> ringtone;
    engine::ObjectRef incomingPanel;
    engine::ObjectRef missedCallPanel;
    engine::Ref<engine::Text> missedCallText;  // gets "Missed call from NAME"
    engine::Ref<engine::Text> callerName;      // the name the ringing screen shows
    std::string menuScene = "Menu";
    std::vector<float> vibrationPattern{1000, 500, 1000, 2500};  // milliseconds on, off, on, ...: 1 to 16 of 0 to 10000

    static void describe(engine::ClassBuilder<Ringing>& c);

    void answer();   // the answer button: the ringing is over, the call goes on
    void decline();  // the decline button: the ringing is over, and so is the call

protected:
    void onCreate() override;
    void onFrame() override;
    void onDestroy() override;

private:
    void stopRinging();
    void showMissedCall();
    void showMenu();

    enum class State { Ringing, Answered, Over };
    State state_ = State::Ringing;
    double ringingSince_ = 0.0;  // clock seconds
    std::vector<int> pattern_;   // vibrationPattern, whole milliseconds
};

}  // namespace call
