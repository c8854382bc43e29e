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
    action.sa_handler = onStopSignal;  // no SA_RESTART: a blocked open of a FIFO returns, and the start ends
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);  // the terminal closed: end as on SIGTERM
}

int stopSignal() { return requested; }

int exitStatusForSignal(int signal) { return 128 + signal; }

}  // namespace fakecall
