// The call timer: while the answered-call panel is shown, counts the call's seconds and shows
// them as minutes and seconds ("01:15") in the text label on its own object and in the log.
#pragma once

#include "platform/engine/class_info.h"
#include "platform/engine/component.h"

namespace call {

class Timer : public engine::Component {
public:
    float timer = 0.0f;  // seconds counted so far
    engine::ObjectRef callAnsweredPanel;

    static void describe(engine::ClassBuilder<Timer>& c);

protected:
    void onFrame() override;
};

}  // namespace call
