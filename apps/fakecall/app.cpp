#include "app.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <limits>
#include <memory>
#include <thread>

#include "app_core.h"
#include "camera_choice.h"
#include "checked_file.h"
#include "host/desktop/permission_dialog.h"
#include "host/desktop/sdl_audio_output.h"
#include "host/desktop/share_sheet.h"
#include "host/desktop/video.h"
#include "host/desktop/xdg_address_opener.h"
#include "host/sdl_ui/ad_overlay.h"
#include "host/sdl_ui/camera_permission.h"
#include "host/sdl_ui/screen_ui.h"
#include "runtime/audio/wav_recorder.h"
#include "runtime/replay_script.h"
#include "stop_signals.h"

namespace fakecall {

constexpr double kTimeEpsilon = 1e-6;  // seconds: an action or screenshot at T is due once app time reaches T

namespace {

host::VideoSettings videoSettings(const Options& o) {
    host::VideoSettings v;
    v.headless = o.headless;
    v.width = o.width;
    v.height = o.height;
    v.fullscreen = o.fullscreen;
    // Headless frames come from the software renderer unless GL is asked for: the same pixels everywhere.
    v.preferGl = o.renderer == RendererChoice::Gl || (o.renderer == RendererChoice::Automatic && !o.headless);
    v.requireGl = o.renderer == RendererChoice::Gl;
    v.acceptCpuGl = o.renderer != RendererChoice::Automatic;  // on a machine without a GPU, software draws cheaper
    return v;
}

// Headless runs and muted windows mix on the frame clock: the same frames hear the same samples,
// and the beat visuals still follow the sound. Otherwise the sound device mixes.
bool mixOnFrameClock(const Options& o) { return o.headless || o.mute; }

}  // namespace

class App {
public:
    App(const Options& options, std::ostream& err);
    ~App();
    int run();

    // Loads the first scene; false, with a message on err when the log goes to a file, when it cannot.
    bool start();
    // One frame of the loop, without the pacing; false when the run is over (see finish).
    bool frame();
    // Closes what was written; the run's exit status.
    int finish();
    runtime::Runtime& runtime() { return *runtime_; }
    adsim::SimulatedAds& ads() { return core_->ads(); }
    std::uint64_t presents() const { return presents_; }

private:
    void openLog();
    void writeLog(const runtime::LogEntry& entry);
    // The first failed write of the log or the sound file, or empty.
    std::string writeFailure() const;
    // Closes the log and the sound file; false after telling err_ what could not be written.
    bool closeOutputs();
    // false after telling err_ of each screenshot that was not written; why: how the run ended.
    bool allScreenshotsWritten(std::size_t nextShot, const char* why) const;
    // false when the window was closed.
    bool pollEvents();
    // false when the run must stop; failed tells whether it failed.
    bool perform(const runtime::ReplayAction& action, bool& failed);
    double endTime() const;
    void pace(std::chrono::steady_clock::time_point frameStart) const;

    const Options& options_;
    std::ostream& err_;
    LogRelay relay_;
    std::unique_ptr<CheckedFile> log_;
    fmt::memory_buffer logLine_;
    bool logToFile_ = false;  // --log names a file, not the standard output
    std::vector<runtime::ReplayAction> script_;
    std::vector<Screenshot> screenshots_;
    host::Video video_;
    host::Canvas canvas_;
    std::unique_ptr<runtime::Clock> clock_;
    std::unique_ptr<runtime::CameraBackend> cameras_;
    host::PermissionDialog permissions_;
    std::unique_ptr<host::PermittedCameras> permittedCameras_;  // cameras_ as the app sees them
    host::ShareSheetOverlay shareSheet_;
    host::XdgAddressOpener addressOpener_;
    std::unique_ptr<AppCore> core_;
    runtime::Runtime* runtime_ = nullptr;            // the core's
    std::unique_ptr<host::SdlAudioOutput> speaker_;  // after core_: closed before the mixer goes
    std::unique_ptr<host::AdOverlay> adOverlay_;
    std::unique_ptr<host::ScreenUi> ui_;
    std::unique_ptr<runtime::WavRecorder> recorder_;
    std::string recorderFailure_;
    double end_ = 0.0;  // app seconds
    std::size_t nextAction_ = 0, nextShot_ = 0;
    bool failed_ = false;
    bool screenshotFailed_ = false;
    const char* why_ = "";  // how the run ended, when not at its end time
    std::uint64_t presents_ = 0;
};

App::App(const Options& options, std::ostream& err)
    : options_(options),
      err_(err),
      video_(videoSettings(options)),
      canvas_(video_.renderer()),
      permissions_(relay_, options.headless     ? std::optional<bool>(!options.denyCamera)
                           : options.denyCamera ? std::optional<bool>(false)
                                                : std::nullopt),
      shareSheet_(relay_, host::copyToSdlClipboard),
      addressOpener_(relay_) {
    openLog();
    if (options.script)
        script_ = loadScript(*options.script, [](std::string_view name) { return host::keyByName(name).has_value(); });
    screenshots_ = options.screenshots;
    std::stable_sort(screenshots_.begin(), screenshots_.end(),
                     [](const Screenshot& a, const Screenshot& b) { return a.seconds < b.seconds; });

    core_ = std::make_unique<AppCore>(InputFiles{.assets = options.assets,
                                                 .scene = options.scene,
                                                 .adSettings = options.ads,
                                                 .deployment = options.config / "deployment.json"});
    cameras_ = chooseCameras(options, relay_);

    if (options.headless) clock_ = std::make_unique<runtime::FixedStepClock>(1.0f / static_cast<float>(options.fps));
    else clock_ = std::make_unique<runtime::SteadyClock>();
    permittedCameras_ = std::make_unique<host::PermittedCameras>(*cameras_, permissions_);
    const host::Viewport viewport = video_.viewport();
    core_->install(
        HostServices{.permissions = permissions_,
                     .shareSheet = shareSheet_,
                     .addressOpener = options.headless ? nullptr : &addressOpener_,  // headless runs open nothing
                     .cameras = *permittedCameras_,
                     .beforeFrame = [this] { permissions_.answerPending(); },
                     .clock = *clock_,
                     .relay = relay_,
                     .log = [this](const runtime::LogEntry& e) { writeLog(e); }},
        CoreSettings{.screenWidth = viewport.width,
                     .screenHeight = viewport.height,
                     .mixOnFrameClock = mixOnFrameClock(options)});
    runtime_ = &core_->runtime();
    try {
        if (options.audioOut)
            recorder_ = std::make_unique<runtime::WavRecorder>(*options.audioOut, core_->audio().recent(), kSampleRate);
    } catch (const std::runtime_error& e) {
        throw InputError(std::string("--audio-out: ") + e.what());
    }

    ui_ = std::make_unique<host::ScreenUi>(*runtime_, canvas_, video_.kind());
    adOverlay_ = std::make_unique<host::AdOverlay>(core_->ads());
    ui_->addOverlay(*adOverlay_);
    ui_->addOverlay(shareSheet_);
    ui_->addOverlay(permissions_);  // the system's dialog over everything
}

App::~App() {
    ui_.reset();
    recorder_.reset();
    speaker_.reset();
    core_.reset();
}

void App::openLog() {
    if (!options_.log) return;
    try {
        log_ = std::make_unique<CheckedFile>(*options_.log);
    } catch (const std::runtime_error& e) {
        throw InputError(std::string("--log: ") + e.what());
    }
    logToFile_ = *options_.log != "-";
}

void App::writeLog(const runtime::LogEntry& e) {
    logLine_.clear();  // kept from line to line: writing the log allocates nothing
    appendLogLine(logLine_, e);
    logLine_.push_back('\n');
    const std::string_view line(logLine_.data(), logLine_.size());
    if (log_) log_->write(line);
    else if (e.level != runtime::LogLevel::Info) fmt::print(stderr, "{}", line);  // warnings and errors reach the user
}

std::string App::writeFailure() const {
    if (log_ && !log_->failure().empty()) return log_->failure();
    return recorderFailure_;
}

bool App::closeOutputs() {
    try {
        if (recorder_) recorder_->finish();
    } catch (const std::runtime_error& e) {
        if (recorderFailure_.empty()) recorderFailure_ = e.what();
    }
    if (log_) log_->close();
    const std::string failure = writeFailure();
    if (!failure.empty()) err_ << "fakecall: " << failure << '\n';
    return failure.empty();
}

bool App::allScreenshotsWritten(std::size_t nextShot, const char* why) const {
    for (std::size_t i = nextShot; i < screenshots_.size(); ++i)
        err_ << fmt::format("fakecall: the screenshot {} at {:.3f} s was not written: the run ended at {:.3f} s{}\n",
                            screenshots_[i].file.string(), screenshots_[i].seconds, runtime_->time().now(), why);
    return nextShot == screenshots_.size();
}

double App::endTime() const {
    if (options_.seconds) return *options_.seconds;
    if (!options_.headless) return std::numeric_limits<double>::infinity();
    double end = 0.0;  // headless: until the last action and screenshot are done
    if (!script_.empty()) end = std::max(end, script_.back().seconds);
    if (!screenshots_.empty()) end = std::max(end, screenshots_.back().seconds);
    return end;
}

bool App::perform(const runtime::ReplayAction& action, bool& failed) {
    if (action.kind == runtime::ReplayAction::Kind::Key) {
        const std::optional<host::Key> key = host::keyByName(action.target);  // checked when the script loaded
        return !key || ui_->key(*key) || *key != host::Key::Escape;           // Escape with nothing to close quits
    }
    const std::string where = fmt::format("{}:{}", options_.script.value_or("").string(), action.line);
    if (runtime_->press(action.target)) return true;
    const std::string message = fmt::format("{}: no active object \"{}\" with a button at {:.3f} s", where,
                                            action.target, runtime_->time().now());
    runtime_->log().error(message);
    if (logToFile_) err_ << "fakecall: " << message << '\n';  // otherwise the log line already reached the user
    failed = true;
    return false;
}

bool App::pollEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (ui_->pointerEvent(e, video_.pixelsPerPoint(), video_.outputWidth(), video_.outputHeight())) continue;
        switch (e.type) {
            case SDL_QUIT: return false;
            case SDL_WINDOWEVENT:
                // The window's pixels may be gone or of another size: the next frame is drawn.
                if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                    e.window.event == SDL_WINDOWEVENT_SHOWN || e.window.event == SDL_WINDOWEVENT_RESTORED)
                    ui_->redraw();
                break;
            case SDL_KEYDOWN: {
                if (e.key.repeat) break;
                const SDL_Keycode k = e.key.keysym.sym;
                if (k == SDLK_ESCAPE || k == SDLK_AC_BACK) {
                    if (!ui_->key(host::Key::Escape)) return false;
                } else if (k == SDLK_RETURN || k == SDLK_KP_ENTER) {
                    ui_->key(host::Key::Return);
                }
                break;
            }
            default: break;
        }
    }
    return true;
}

void App::pace(std::chrono::steady_clock::time_point frameStart) const {
    // The display's rate: vsync waits already where it works; elsewhere sleep out the frame.
    const auto period = std::chrono::duration<double>(1.0 / video_.refreshRate());
    const auto spent = std::chrono::steady_clock::now() - frameStart;
    if (spent < period) std::this_thread::sleep_for(period - spent);
}

bool App::start() {
    if (!core_->loadFirstScene()) {  // checked at start: only a file changed since fails here
        if (logToFile_)
            err_ << "fakecall: cannot load the scene \"" << options_.scene << "\": " << core_->lastError() << '\n';
        return false;
    }
    end_ = endTime();
    return true;
}

bool App::frame() {
    if (!options_.headless && !pollEvents()) {
        why_ = " (the window was closed)";
        return false;
    }
    bool goOn = true;
    while (goOn && nextAction_ < script_.size() &&
           script_[nextAction_].seconds <= runtime_->time().now() + kTimeEpsilon)
        goOn = perform(script_[nextAction_++], failed_);
    if (!goOn) {
        why_ = failed_ ? "" : " (Escape quit the app)";
        return false;
    }

    const host::Viewport viewport = video_.viewport();
    runtime_->setScreenSize(viewport.width, viewport.height);
    // Headless: whatever the ad SDK's delivery thread was handed (by the last frame, or by a press
    // just now) has reached the main thread's queue before this frame takes it, however fast the
    // threads run, so a replay logs the same on every machine.
    if (options_.headless) core_->ads().waitUntilDelivered();
    runtime_->step();
    // The sound device opens when the first sound plays: a menu left alone wakes no audio thread.
    if (!speaker_ && !mixOnFrameClock(options_) && core_->audio().mixer().anySounding())
        speaker_ = std::make_unique<host::SdlAudioOutput>(core_->audio().mixer(), relay_);
    const bool screenshotDue =
        nextShot_ < screenshots_.size() && screenshots_[nextShot_].seconds <= runtime_->time().now() + kTimeEpsilon;
    // Drawn and presented only when it would look different; a screenshot's frame always is.
    if (screenshotDue || ui_->needsDraw(viewport)) {
        ui_->draw(viewport);
        for (; nextShot_ < screenshots_.size() &&
               screenshots_[nextShot_].seconds <= runtime_->time().now() + kTimeEpsilon;
             ++nextShot_) {
            try {
                video_.saveScreenshot(screenshots_[nextShot_].file);  // before present: the frame as drawn
            } catch (const std::exception& e) {
                err_ << "fakecall: " << e.what() << '\n';
                screenshotFailed_ = true;
                return false;
            }
        }
        video_.present();
        ++presents_;
        ui_->endFrame();
    }
    try {
        if (recorder_) recorder_->drain();
    } catch (const std::runtime_error& e) {
        recorderFailure_ = e.what();
    }
    if (log_) log_->flush();
    if (!writeFailure().empty()) return false;
    // Actions due at the end time still happen, each in a frame of its own.
    const bool actionDue = nextAction_ < script_.size() && script_[nextAction_].seconds <= end_ + kTimeEpsilon;
    return runtime_->time().now() + kTimeEpsilon < end_ || actionDue;
}

int App::finish() {
    const bool written = closeOutputs();
    if (screenshotFailed_) return kExitFailed;
    if (stopSignal()) return exitStatusForSignal(stopSignal());
    if (!written) return kExitFailed;
    return allScreenshotsWritten(nextShot_, why_) && !failed_ ? kExitOk : kExitFailed;
}

int App::run() {
    if (!start()) return kExitUsage;
    while (!stopSignal()) {
        const auto frameStart = std::chrono::steady_clock::now();
        if (!frame()) break;
        if (!options_.headless) pace(frameStart);
    }
    return finish();
}

AppFrames::AppFrames(const Options& options, std::ostream& err) : app_(std::make_unique<App>(options, err)) {}
AppFrames::~AppFrames() = default;
bool AppFrames::start() { return app_->start(); }
bool AppFrames::frame() { return app_->frame(); }
runtime::Runtime& AppFrames::runtime() { return app_->runtime(); }
adsim::SimulatedAds& AppFrames::ads() { return app_->ads(); }
std::uint64_t AppFrames::presents() const { return app_->presents(); }

int runApp(const Options& options, std::ostream& err) {
    catchStopSignals();
    try {
        App app(options, err);
        return app.run();
    } catch (const InputError& e) {
        err << "fakecall: " << e.what() << '\n';
        return kExitUsage;
    } catch (const OptionError& e) {
        err << "fakecall: " << e.what() << '\n';
        return kExitUsage;
    } catch (const std::exception& e) {  // a device or a file the app cannot use
        err << "fakecall: " << e.what() << '\n';
        return kExitFailed;
    }
}

}  // namespace fakecall
