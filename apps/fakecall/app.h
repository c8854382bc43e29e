// fakecall as a program: everything wired together from the options, and its frame loop.
#pragma once

#include <cstdint>
#include <memory>
#include <ostream>

#include "options.h"

namespace adsim {
class SimulatedAds;
}
namespace runtime {
class Runtime;
}

namespace fakecall {

// 0: the run went as asked. 1: it failed: a device, a file written, a replayed press that found
// no object, a screenshot not taken. 2: refused input: an option or a file it names (scene list,
// scene file, script, ad settings, a picture or sound). 128 + N: stopped by signal N (SIGINT 130,
// SIGTERM 143, SIGHUP 129), the files written closed as after any other end.
enum ExitStatus { kExitOk = 0, kExitFailed = 1, kExitUsage = 2 };

// Runs the app until it is closed, or until --seconds of app time have passed, or a stop signal;
// messages for the user go to err. Returns an ExitStatus, or 128 + the stop signal.
int runApp(const Options& options, std::ostream& err);

class App;

// The program as runApp wires it, one frame at a time, for benchmarks that measure the real
// wiring. Main thread.
class AppFrames {
public:
    // Throws std::exception (a refused option or file, a device that cannot start) with the message.
    AppFrames(const Options& options, std::ostream& err);
    ~AppFrames();
    // Loads the first scene; false when it cannot.
    bool start();
    // One frame as the program's loop runs it (events, script, step, draw and present when the
    // frame would look different), without sleeping; false when the run is over.
    bool frame();
    runtime::Runtime& runtime();
    adsim::SimulatedAds& ads();
    // Frames drawn and presented so far.
    std::uint64_t presents() const;

private:
    std::unique_ptr<App> app_;
};

}  // namespace fakecall
