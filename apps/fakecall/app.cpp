#include "app.h"

#include <fmt/format.h>
#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>

#include "app_core.h"
#include "caller_scene.h"
#include "camera_choice.h"
#include "checked_file.h"
#include "checked_json/checked_json.h"
#include "data_folders.h"
#include "frame_driver.h"
#include "host/desktop/permission_dialog.h"
#include "host/desktop/sdl_audio_output.h"
#include "host/desktop/sdl_microphone.h"
#include "host/desktop/share_sheet.h"
#include "host/desktop/video.h"
#include "host/desktop/window_controls.h"
#include "host/desktop/xdg_address_opener.h"
#include "host/sdl_ui/ad_overlay.h"
#include "host/sdl_ui/camera_note.h"
#include "host/sdl_ui/camera_permission.h"
#include "host/sdl_ui/screen_ui.h"
#include "runtime/audio/microphone.h"
#include "runtime/audio/wav_recorder.h"
#include "stop_signals.h"

namespace fakecall {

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
    std::uint64_t presents() const { return driver_->presents(); }

private:
    void openLog();
    void writeLog(const runtime::LogEntry& entry);
    // The first failed write of the log or the sound file, or empty.
    std::string writeFailure() const;
    // Closes the log and the sound file; false after telling err_ what could not be written.
    bool closeOutputs();
    // false after telling err_ of each screenshot that was not written; why: how the run ended.
    bool allScreenshotsWritten(const char* why) const;
    // false when the window was closed or Escape closed it.
    bool pollEvents();
    // The sound device opens when the first sound plays: a menu left alone wakes no audio thread.
    // Then it is open only while something sounds (see SdlAudioOutput::closeWhileSilent).
    void followSound();
    // Writes what the frame recorded; false when a file could not be written.
    bool drainOutputs();
    // A window checks the scenes besides the first once that one is shown; a refused one throws
    // InputError, which ends the run as at start.
    void checkRestOfScenesOnce();
    void pace(std::chrono::steady_clock::time_point frameStart) const;

    const Options& options_;
    std::ostream& err_;
    LogRelay relay_;
    std::unique_ptr<CheckedFile> log_;
    LogLines logLines_;
    bool logToFile_ = false;  // --log names a file, not the standard output
    Replay replay_;           // until the driver takes it
    host::Video video_;
    host::Canvas canvas_;
    std::unique_ptr<runtime::Clock> clock_;
    std::unique_ptr<runtime::CameraBackend> cameras_;
    host::PermissionDialog permissions_;
    std::unique_ptr<host::PermittedCameras> permittedCameras_;  // cameras_ as the app sees them
    host::ShareSheetOverlay shareSheet_;
    host::XdgAddressOpener addressOpener_;
    std::unique_ptr<host::WindowControls> windowControls_;  // not headless
    std::unique_ptr<runtime::CallerFiles> callers_;         // none without a folder to keep them in
    // Headless runs record a tone: the same sound every run.
    std::unique_ptr<runtime::MicrophoneDevice> microphoneDevice_;
    std::unique_ptr<runtime::MicrophoneRecorder> microphone_;
    std::unique_ptr<AppCore> core_;
    runtime::Runtime* runtime_ = nullptr;            // the core's
    std::unique_ptr<host::SdlAudioOutput> speaker_;  // after core_: closed before the mixer goes
    std::unique_ptr<host::CameraNote> cameraNote_;
    std::unique_ptr<host::AdOverlay> adOverlay_;
    std::unique_ptr<host::ScreenUi> ui_;
    std::unique_ptr<FrameDriver> driver_;
    std::unique_ptr<runtime::WavRecorder> recorder_;
    std::string recorderFailure_;
    bool screenshotFailed_ = false;
    bool restOfScenesUnchecked_ = false;
    std::uint64_t scenesTrimmedAfter_ = 0;  // the runtime's scenesLoaded() at the last trim
    const char* why_ = "";                  // how the run ended, when not at its end time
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
      addressOpener_(relay_),
      restOfScenesUnchecked_(!options.headless) {
    openLog();
    replay_ = Replay::load(options.script, options.screenshots);

    core_ = std::make_unique<AppCore>(InputFiles{.assets = options.assets,
                                                 .scene = options.scene,
                                                 .adSettings = options.ads,
                                                 .deployment = options.config / "deployment.json",
                                                 .restOfScenesLater = !options.headless},
                                      runtime::SoundReader{}, [] { return stopSignal() != 0; });
    cameras_ = chooseCameras(options, relay_);

    if (options.headless) clock_ = std::make_unique<runtime::FixedStepClock>(1.0f / static_cast<float>(options.fps));
    else clock_ = std::make_unique<runtime::SteadyClock>();
    permittedCameras_ = std::make_unique<host::PermittedCameras>(*cameras_, permissions_);
    if (!options.headless)
        windowControls_ = std::make_unique<host::WindowControls>(video_.window(), options.fullscreen);
    if (const auto folder = callerFolder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME")))
        callers_ =
            std::make_unique<runtime::CallerFiles>(runtime::CallerFilesSettings{.root = *folder,
                                                                                .pictureSide = kCallerPictureSide,
                                                                                .sampleRate = kSampleRate,
                                                                                .sounds = {},
                                                                                .changed = {}});
    const host::Viewport viewport = video_.viewport();
    core_->install(
        HostServices{.permissions = permissions_,
                     .shareSheet = shareSheet_,
                     .addressOpener = options.headless ? nullptr : &addressOpener_,  // headless runs open nothing
                     .deviceControls = windowControls_.get(),
                     .callers = callers_.get(),
                     .cameras = *permittedCameras_,
                     .beforeFrame = [this] { permissions_.answerPending(); },
                     .clock = *clock_,
                     .relay = relay_,
                     .log = [this](const runtime::LogEntry& e) { writeLog(e); }},
        CoreSettings{.screenWidth = viewport.width,
                     .screenHeight = viewport.height,
                     .mixOnFrameClock = mixOnFrameClock(options),
                     .requestedCall = options.call});
    runtime_ = &core_->runtime();
    permittedCameras_->followScenes(runtime_->scenes());
    if (options.headless) microphoneDevice_ = std::make_unique<runtime::ToneMicrophone>();
    else microphoneDevice_ = std::make_unique<host::SdlMicrophone>();
    microphone_ = std::make_unique<runtime::MicrophoneRecorder>(*microphoneDevice_, kSampleRate, runtime_->log());
    runtime::useMicrophone(*runtime_, *microphone_);
    try {
        if (options.audioOut)
            recorder_ = std::make_unique<runtime::WavRecorder>(*options.audioOut, core_->audio().recent(), kSampleRate);
    } catch (const runtime::SoundWriteError& e) {  // a full disk: the run failed, the option was fine
        throw std::runtime_error(std::string("--audio-out: ") + e.what());
    } catch (const std::runtime_error& e) {
        throw InputError(std::string("--audio-out: ") + e.what());
    }

    ui_ = std::make_unique<host::ScreenUi>(*runtime_, canvas_, video_.kind());
    if (!options.headless) ui_->scene().writeCamerasInWindowFormat();
    cameraNote_ = std::make_unique<host::CameraNote>(*permittedCameras_, host::CameraRefusal::HeldForTheRun);
    ui_->addOverlay(*cameraNote_);
    adOverlay_ = std::make_unique<host::AdOverlay>(core_->ads());
    ui_->addOverlay(*adOverlay_);
    ui_->addOverlay(shareSheet_);
    ui_->addOverlay(permissions_);  // the system's dialog over everything
    driver_ = std::make_unique<FrameDriver>(
        *runtime_, *ui_, std::move(replay_),
        DriverSettings{.seconds = options.seconds, .endsWithReplay = options.headless, .escapeQuits = true},
        FrameOutput{.present = [this] { video_.present(ui_->drawnArea()); },
                    .saveScreenshot = [this](const std::filesystem::path& file) { video_.saveScreenshot(file); }});
}

App::~App() {
    driver_.reset();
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
    // Without a log, info lines (the call timer's, each frame) are not even formatted.
    if (!log_ && e.level == runtime::LogLevel::Info) return;
    const std::string_view line = logLines_.format(e, '\n');
    if (log_) log_->write(line);
    else fmt::print(stderr, "{}", line);  // warnings and errors reach the user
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

bool App::allScreenshotsWritten(const char* why) const {
    const auto left = driver_->screenshotsLeft();
    for (const Screenshot& shot : left)
        err_ << fmt::format("fakecall: the screenshot {} at {:.3f} s was not written: the run ended at {:.3f} s{}\n",
                            shot.file.string(), shot.seconds, runtime_->time().now(), why);
    return left.empty();
}

bool App::pollEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (ui_->pointerEvent(e, video_.pixelsPerPoint(), video_.outputWidth(), video_.outputHeight())) continue;
        if (ui_->textEvent(e)) continue;
        if (e.type == SDL_DROPFILE) {  // a file dropped on the window: its path typed into the focused field
            ui_->type(e.drop.file);
            SDL_free(e.drop.file);
            continue;
        }
        switch (e.type) {
            case SDL_QUIT: return false;
            case SDL_WINDOWEVENT: ui_->windowEvent(e); break;
            default:
                if (const auto key = host::keyPressed(e); key && !driver_->key(*key)) return false;
                break;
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
            err_ << "fakecall: cannot load the scene " << checked_json::quotedName(options_.scene) << ": "
                 << core_->lastError() << '\n';
        return false;
    }
    return true;
}

void App::followSound() {
    if (mixOnFrameClock(options_)) return;
    if (!speaker_ && core_->audio().mixer().anySounding())
        speaker_ = std::make_unique<host::SdlAudioOutput>(core_->audio().mixer(), relay_);
    if (speaker_ && !recorder_) speaker_->closeWhileSilent();  // a recording keeps the silences between sounds
}

bool App::drainOutputs() {
    try {
        if (recorder_) recorder_->drain();
    } catch (const std::runtime_error& e) {
        recorderFailure_ = e.what();
    }
    if (log_) log_->flush();
    return writeFailure().empty();
}

void App::checkRestOfScenesOnce() {
    if (!restOfScenesUnchecked_) return;
    restOfScenesUnchecked_ = false;
    core_->checkRestOfScenes();
}

bool App::frame() {
    if (!options_.headless && !pollEvents()) {
        why_ = " (the window was closed)";
        return false;
    }
    if (!driver_->performDue()) {
        if (driver_->failure().empty()) why_ = " (Escape quit the app)";
        else if (logToFile_) err_ << "fakecall: " << driver_->failure() << '\n';  // else the log line reached the user
        return false;
    }
    // Headless: whatever the ad SDK's delivery thread was handed (by the last frame, or by a press
    // just now) has reached the main thread's queue before this frame takes it, however fast the
    // threads run, so a replay logs the same on every machine.
    if (options_.headless) core_->ads().waitUntilDelivered();
    const host::Viewport viewport = video_.viewport();
    driver_->step(viewport);
    followSound();
    try {
        driver_->drawIfChanged(viewport);
    } catch (const std::exception& e) {
        err_ << "fakecall: " << e.what() << '\n';
        screenshotFailed_ = true;
        return false;
    }
    checkRestOfScenesOnce();  // before any event of the window is read
    // A scene's first frame has let go of the last scene's pictures and textures, which the
    // allocator would keep in its free lists: their pages go back to the system.
    if (runtime_->scenesLoaded() != scenesTrimmedAfter_) {
        scenesTrimmedAfter_ = runtime_->scenesLoaded();
        malloc_trim(0);
    }
    return drainOutputs() && driver_->goesOn();
}

int App::finish() {
    if (!stopSignal()) checkRestOfScenesOnce();  // a run that ended before its first frame
    const bool written = closeOutputs();
    if (screenshotFailed_) return kExitFailed;
    if (stopSignal()) return exitStatusForSignal(stopSignal());
    if (!written) return kExitFailed;
    return allScreenshotsWritten(why_) && driver_->failure().empty() ? kExitOk : kExitFailed;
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
    // A start that a stop signal cut short (an interrupted open of a FIFO, the scene check between
    // files) ends as stopped by that signal, not as a fault.
    const auto failed = [&err](const std::exception& e, int status) {
        if (stopSignal()) return exitStatusForSignal(stopSignal());
        err << "fakecall: " << e.what() << '\n';
        return status;
    };
    try {
        App app(options, err);
        return app.run();
    } catch (const InputError& e) {
        return failed(e, kExitUsage);
    } catch (const OptionError& e) {
        return failed(e, kExitUsage);
    } catch (const std::exception& e) {  // a device or a file the app cannot use
        return failed(e, kExitFailed);
    }
}

}  // namespace fakecall
