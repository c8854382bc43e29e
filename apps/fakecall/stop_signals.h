// SIGINT, SIGTERM and SIGHUP as a request to stop: the frame loop ends at the next frame and the
// run closes its files as after any other end; during the start, the check of the scene files
// stops before the next file, and an open that waits (a FIFO) is interrupted. Main thread; install before SDL starts,
// which would otherwise turn the signals into quit events that a headless run never reads.
#pragma once

namespace fakecall {

// Installs the handlers (once) and tells SDL to leave the signals alone.
void catchStopSignals();

// The signal that asked the run to stop, or 0 while none did.
int stopSignal();

// The exit status for a run stopped by that signal: 128 + its number (130, 143, 129).
int exitStatusForSignal(int signal);

}  // namespace fakecall
