#include "call/show_msg.h"

void ShowMSG::describe(engine::ClassBuilder<ShowMSG>& c) {
    c.setting("message", &ShowMSG::message);
    c.setting("answer", &ShowMSG::answer);
    c.setting("AudioSource", &ShowMSG::AudioSource);
    c.setting("audioClip", &ShowMSG::audioClip);
    c.operation("showAnswer", &ShowMSG::showAnswer);
    c.operation("restart", &ShowMSG::restart);
    c.operation("RevealAnswer", &ShowMSG::RevealAnswer);
}

void ShowMSG::showAnswer() {
    callLater("RevealAnswer", 2.0f);  // every press adds one more reveal
}

void ShowMSG::RevealAnswer() {
    if (!message->activeSelf()) return;
    answer->setActive(true);
    AudioSource->playOneShot(audioClip, 1.0f);
}

void ShowMSG::restart() {
    const std::string name = engine().scenes().activeSceneName();
    engine().scenes().load(name);
}
