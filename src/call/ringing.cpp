#include "call/ringing.h"

namespace call {

void Ringing::describe(engine::ClassBuilder<Ringing>& c) {
    c.setting("ringSeconds", &Ringing::ringSeconds);
    c.setting("missedSeconds", &Ringing::missedSeconds);
    c.setting("ringtone", &Ringing::ringtone);
    c.setting("IncomingPanel", &Ringing::incomingPanel);
    c.setting("MissedCallPanel", &Ringing::missedCallPanel);
    c.setting("missedCallText", &Ringing::missedCallText);
    c.setting("callerName", &Ringing::callerName);
    c.setting("menuScene", &Ringing::menuScene);
    c.operation("answer", &Ringing::answer);
    c.operation("decline", &Ringing::decline);
    c.operation("ShowMenu", &Ringing::showMenu);
}

void Ringing::onCreate() { ringingSince_ = engine().time().clockSeconds(); }

void Ringing::onFrame() {
    if (state_ != State::Ringing) return;
    if (engine().time().clockSeconds() - ringingSince_ >= static_cast<double>(ringSeconds)) showMissedCall();
}

void Ringing::answer() {
    if (state_ == State::Ringing) state_ = State::Answered;
}

void Ringing::decline() {
    if (state_ != State::Ringing) return;
    state_ = State::Over;
    ringtone->stop();
    showMenu();
}

void Ringing::showMissedCall() {
    state_ = State::Over;
    ringtone->stop();
    incomingPanel->setActive(false);
    missedCallText->setText("Missed call from " + callerName->text());
    missedCallPanel->setActive(true);
    log().info("missed call");
    callLater("ShowMenu", missedSeconds);
}

void Ringing::showMenu() { engine().scenes().load(menuScene); }

}  // namespace call
