#include "stop_signals.h"

#include <SDL.h>

#include <csignal>

namespace fakecall {

namespace {

volatile std::sig_atomic_t requested = 0;

void onStopSignal(int signal) { requested = signal; }

}  // namespace

void catchStopSignals() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

int stopSignal() { return requested; }

int exitStatusForSignal(int signal) { return 128 + signal; }

}  // namespace fakecall
