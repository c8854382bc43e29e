// fakecall as a program: everything wired together from the options, and its frame loop.
#pragma once

#include <ostream>

#include "options.h"

namespace fakecall {

// 0: the run went as asked. 1: it failed: a device, a file written, a replayed press that found
// no object, a screenshot not taken. 2: refused input: an option or a file it names (scene list,
// scene file, script, ad settings, a picture or sound). 128 + N: stopped by signal N (SIGINT 130,
// SIGTERM 143), the files written closed as after any other end.
enum ExitStatus { kExitOk = 0, kExitFailed = 1, kExitUsage = 2 };

// Runs the app until it is closed, or until --seconds of app time have passed, or a stop signal;
// messages for the user go to err. Returns an ExitStatus, or 128 + the stop signal.
int runApp(const Options& options, std::ostream& err);

}  // namespace fakecall
