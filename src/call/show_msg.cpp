/*
 * Shows the answer after a delay: showAnswer schedules revealAnswer by its registered name, and
 * revealAnswer does the showing and the playing.
 */
#include "call/show_msg.h"

namespace call {

void ShowMSG::describe(engine::ClassBuilder<ShowMSG>& c) {
    c.setting("message", &ShowMSG::message);
    c.setting("answer", &ShowMSG::answer);
    c.setting("AudioSource", &ShowMSG::audioSource);
    c.setting("audioClip", &ShowMSG::audioClip);
    c.operation("showAnswer", &ShowMSG::showAnswer);
    c.operation("restart", &ShowMSG::restart);
    // showAnswer schedules this operation by the same text, so the two names must change together.
    c.operation("RevealAnswer", &ShowMSG::revealAnswer);
}

void ShowMSG::showAnswer() {
    callLater("RevealAnswer", 2.0f);  // every press adds one more reveal
}

void ShowMSG::revealAnswer() {
    // Tested when the delay ends, so hiding the message meanwhile cancels the reveal.
    if (!message->activeSelf()) return;
    answer->setActive(true);
    audioSource->playOneShot(audioClip, 1.0f);
}

void ShowMSG::restart() {
    const std::string name = engine().scenes().activeSceneName();
    engine().scenes().load(name);
}

}  // namespace call
