// The answer on the call screen: two seconds after the answer button, if the message is still
// shown, the answer appears and the voice clip plays once. restart loads the screen afresh.
#pragma once

#include <memory>

#include "platform/engine/audio.h"
#include "platform/engine/class_info.h"
#include "platform/engine/component.h"

namespace call {

class ShowMSG : public engine::Component {
public:
    engine::ObjectRef message;
    engine::ObjectRef answer;
    engine::Ref<engine::AudioSource> audioSource;
    std::shared_ptr<engine::AudioClip> audioClip;

    static void describe(engine::ClassBuilder<ShowMSG>& c);

    void showAnswer();
    void restart();

private:
    void revealAnswer();
};

}  // namespace call
