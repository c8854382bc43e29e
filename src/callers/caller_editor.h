// A caller's page: the name, message and answer typed, and the files of its picture, voice and
// ringtone (a path typed or dropped on the window; left empty, the caller keeps what it has).
// Save keeps it and goes back to the list; a save refused says why and changes nothing.
#pragma once

#include <string>

#include "platform/engine/callers.h"
#include "platform/engine/class_info.h"
#include "platform/engine/component.h"
#include "platform/engine/widgets.h"

namespace callers {

class CallerEditor : public engine::Component {
public:
    engine::Ref<engine::TextField> nameField, messageField, answerField;
    engine::Ref<engine::TextField> pictureField, voiceField, ringtoneField;
    engine::Ref<engine::Text> title;
    engine::Ref<engine::Text> status;  // what went wrong, or empty
    std::string listScene;

    static void describe(engine::ClassBuilder<CallerEditor>& c);

    void save();
    void cancel();

protected:
    void onFirstFrame() override;
};

}  // namespace callers
