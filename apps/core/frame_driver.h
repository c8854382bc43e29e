// The frame both programs run, in the parts they share: a replay's actions when they are due,
// what a key does, when the run ends, and drawing only when the frame would look different. The
// program adds its own devices around these calls. Main thread.
//   if (!driver.performDue()) stop;         // the script's actions due now
//   driver.step(viewport);                  // the runtime's frame at the output's size
//   driver.drawIfChanged(viewport);         // and the screenshots due
//   if (!driver.goesOn()) stop;
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "host/sdl_ui/overlay.h"
#include "host/sdl_ui/screen_ui.h"
#include "host/sdl_ui/viewport.h"
#include "runtime/replay_script.h"
#include "runtime/runtime.h"

namespace fakecall {

struct Screenshot {
    std::filesystem::path file;
    double seconds = 0.0;  // app time
};

// What a run replays: a script's actions and the screenshots to write, each at an app time.
struct Replay {
    std::optional<std::filesystem::path> scriptFile;
    std::vector<runtime::ReplayAction> actions;  // in time order, as the script has them
    std::vector<Screenshot> screenshots;         // in time order

    // Reads the script (its keys are those of host::keyByName) and orders the screenshots by
    // time, keeping the given order at equal times. Throws InputError "FILE:LINE: message".
    static Replay load(const std::optional<std::filesystem::path>& script, std::vector<Screenshot> screenshots);
};

struct DriverSettings {
    std::optional<double> seconds;  // the run's length in app seconds
    // Without seconds: true, the run ends once the replay's last action and screenshot are
    // done (at 0 when there are none); false, it runs on.
    bool endsWithReplay = false;
    bool escapeQuits = false;  // Escape with nothing on top to close ends the run
};

// The host's output: shows the frame drawn, and writes it as a PNG (before it is shown).
struct FrameOutput {
    std::function<void()> present;
    std::function<void(const std::filesystem::path&)>
        saveScreenshot;  // throws naming the file; may be empty without screenshots
};

class FrameDriver {
public:
    // All must outlive the driver.
    FrameDriver(runtime::Runtime& runtime, host::ScreenUi& ui, Replay replay, const DriverSettings& settings,
                FrameOutput output);

    // Performs the actions due now (at or before the app time), each once; false when the run
    // must stop: a press found no active object with a button, or a type no focused text field
    // (failure() says so, and the log), or Escape quit.
    bool performDue();
    // A key the user pressed or the script names; false when it ends the run.
    bool key(host::Key key);
    // The runtime's frame at the output's size.
    void step(const host::Viewport& viewport);
    // Draws and presents the frame when it would look different from the one shown, or when a
    // screenshot is due, writing those due before presenting. Rethrows a screenshot's error.
    void drawIfChanged(const host::Viewport& viewport);
    // After a frame: whether the run goes on (before its end time, or an action due at it, each
    // then in a frame of its own).
    bool goesOn() const;

    // The message of the press or type that found nothing to take it, or empty.
    const std::string& failure() const { return failure_; }
    // The screenshots not written yet.
    std::span<const Screenshot> screenshotsLeft() const;
    // Frames drawn and presented so far.
    std::uint64_t presents() const { return presents_; }

private:
    bool due(double seconds) const;
    bool perform(const runtime::ReplayAction& action);
    double endTime() const;

    runtime::Runtime& runtime_;
    host::ScreenUi& ui_;
    Replay replay_;
    DriverSettings settings_;
    FrameOutput output_;
    double end_ = 0.0;  // app seconds
    std::size_t nextAction_ = 0, nextShot_ = 0;
    std::string failure_;
    std::uint64_t presents_ = 0;
};

}  // namespace fakecall
