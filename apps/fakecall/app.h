// fakecall as a program: everything wired together from the options, and its frame loop.
#pragma once

#include <ostream>

#include "options.h"

namespace fakecall {

enum ExitStatus { kExitOk = 0, kExitFailed = 1, kExitUsage = 2 };

// Runs the app until it is closed, or until --seconds of app time have passed; messages for the
// user go to err. Returns an ExitStatus.
int runApp(const Options& options, std::ostream& err);

}  // namespace fakecall
