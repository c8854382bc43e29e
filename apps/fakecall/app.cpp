#include "app.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <limits>
#include <memory>
#include <sstream>
#include <thread>

#include "adsim/deployment_config.h"
#include "adsim/install_ads.h"
#include "adsim/simulated_ads.h"
#include "app_classes/app_classes.h"
#include "camera_choice.h"
#include "checked_file.h"
#include "host/audio/sdl_audio_output.h"
#include "host/desktop/ad_overlay.h"
#include "host/desktop/camera_permission.h"
#include "host/desktop/desktop_ui.h"
#include "host/desktop/permission_dialog.h"
#include "host/desktop/share_sheet.h"
#include "host/desktop/video.h"
#include "host/os/xdg_address_opener.h"
#include "runtime/audio/audio_system.h"
#include "runtime/audio/wav_recorder.h"
#include "runtime/file_assets.h"
#include "runtime/replay_script.h"
#include "runtime/runtime.h"
#include "scene_check.h"
#include "stop_signals.h"

namespace fakecall {

constexpr double kTimeEpsilon = 1e-6;  // seconds: an action or screenshot at T is due once app time reaches T
constexpr int kSampleRate = 48000;

// Refused input: a file or a value that the app cannot use. Reported with kExitUsage.
class InputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Services made before the runtime, and released after it, log through this: to the runtime's
// log while there is one.
class LogRelay final : public engine::Log {
public:
    void info(std::string_view text) override {
        if (target_) target_->info(text);
    }
    void warning(std::string_view text) override {
        if (target_) target_->warning(text);
    }
    void error(std::string_view text) override {
        if (target_) target_->error(text);
    }
    void setTarget(engine::Log* target) { target_ = target; }

private:
    engine::Log* target_ = nullptr;
};

namespace {

std::string readFile(const std::filesystem::path& file, const char* what) {
    std::error_code ignored;
    if (std::filesystem::is_directory(file, ignored))
        throw InputError(fmt::format("the {} {} is a folder, not a file", what, file.string()));
    std::ifstream in(file, std::ios::binary);
    if (!in) throw InputError(fmt::format("cannot read the {} {}", what, file.string()));
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<runtime::ReplayAction> loadScript(const std::filesystem::path& file) {
    try {
        auto actions = runtime::parseReplayScript(readFile(file, "script"), file.string());
        for (const auto& a : actions)
            if (a.kind == runtime::ReplayAction::Kind::Key && !host::keyByName(a.target))
                throw runtime::ReplayScriptError(file.string(), a.line,
                                                 "unknown key \"" + a.target + "\" (the keys are Escape and Return)");
        return actions;
    } catch (const runtime::ReplayScriptError& e) {
        throw InputError(e.what());
    }
}

host::VideoSettings videoSettings(const Options& o) {
    host::VideoSettings v;
    v.headless = o.headless;
    v.width = o.width;
    v.height = o.height;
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
    adsim::SimulatedAds& ads() { return *ads_; }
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
    runtime::ClassTable classes_;
    CheckedScenes checkedScenes_;
    host::Video video_;
    host::Canvas canvas_;
    std::unique_ptr<runtime::Clock> clock_;
    std::unique_ptr<runtime::CameraBackend> cameras_;
    std::unique_ptr<host::PermittedCameras> permittedCameras_;  // cameras_ as the app sees them
    runtime::AudioSystem audio_;
    std::unique_ptr<host::SdlAudioOutput> speaker_;  // after audio_: closed before the mixer goes
    runtime::FileAssets assets_{kSampleRate};
    host::PermissionDialog permissions_;
    host::ShareSheetOverlay shareSheet_;
    host::XdgAddressOpener addressOpener_;
    std::unique_ptr<adsim::SimulatedAds> ads_;  // outlives the runtime: managers unsubscribe when destroyed
    std::unique_ptr<runtime::Runtime> runtime_;
    std::unique_ptr<host::AdOverlay> adOverlay_;
    std::unique_ptr<host::DesktopUi> ui_;
    std::unique_ptr<runtime::WavRecorder> recorder_;
    std::string recorderFailure_;
    std::string lastError_;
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
      audio_(runtime::AudioSettings{.sampleRate = kSampleRate, .mixOnFrameClock = mixOnFrameClock(options)}),
      permissions_(relay_, options.headless     ? std::optional<bool>(!options.denyCamera)
                           : options.denyCamera ? std::optional<bool>(false)
                                                : std::nullopt),
      shareSheet_(relay_, host::copyToSdlClipboard),
      addressOpener_(relay_) {
    openLog();
    if (options.script) script_ = loadScript(*options.script);
    screenshots_ = options.screenshots;
    std::stable_sort(screenshots_.begin(), screenshots_.end(),
                     [](const Screenshot& a, const Screenshot& b) { return a.seconds < b.seconds; });

    fakecall::addAppClasses(classes_);

    const auto sceneListFile = options.assets / "scenes" / "scenes.json";
    runtime::SceneList scenes;
    try {
        scenes = runtime::SceneList::load(sceneListFile);
    } catch (const std::exception& e) {
        throw InputError(e.what());
    }
    if (!scenes.find(options.scene)) {
        std::string names;
        for (const auto& [name, file] : scenes.all()) names += (names.empty() ? "" : ", ") + name;
        throw InputError(fmt::format("--scene: no scene \"{}\" in {} (there are: {})", options.scene,
                                     sceneListFile.string(), names));
    }
    try {
        checkedScenes_ = checkScenes(scenes, runtime::SceneContext{classes_, options.assets, &assets_});
    } catch (const runtime::SceneError& e) {
        throw InputError(e.what());
    }
    adsim::AdNetworkSettings adSettings;
    ads::AdDeployment deployment;
    try {
        if (options.ads) adSettings = adsim::loadAdNetworkSettings(*options.ads);
        deployment = adsim::loadDeployment(std::filesystem::path(FAKECALL_CONFIG_DIR) / "deployment.json");
    } catch (const adsim::AdSettingsError& e) {
        throw InputError(e.what());
    }
    cameras_ = chooseCameras(options, relay_);

    if (options.headless) clock_ = std::make_unique<runtime::FixedStepClock>(1.0f / static_cast<float>(options.fps));
    else clock_ = std::make_unique<runtime::SteadyClock>();
    const host::Viewport viewport = video_.viewport();
    runtime::RuntimeSettings settings;
    settings.assetsRoot = options.assets;
    settings.screenWidth = viewport.width;
    settings.screenHeight = viewport.height;
    runtime_ = std::make_unique<runtime::Runtime>(classes_, std::move(scenes), *clock_, settings);
    relay_.setTarget(&runtime_->log());
    runtime_->runtimeLog().addSink([this](const runtime::LogEntry& e) { writeLog(e); });
    for (const std::string& warning : checkedScenes_.warnings) runtime_->log().warning(warning);

    runtime_->setAssetLoader(&assets_);
    runtime_->setPermissions(permissions_);
    runtime_->addFrameHook([this] { permissions_.answerPending(); });
    runtime_->setShareSheet(shareSheet_);
    if (!options.headless) runtime_->setAddressOpener(addressOpener_);  // headless runs open nothing
    permittedCameras_ = std::make_unique<host::PermittedCameras>(*cameras_, permissions_);
    runtime::useCameras(*runtime_, *permittedCameras_);
    runtime::installAudio(*runtime_, audio_);
    try {
        if (options.audioOut)
            recorder_ = std::make_unique<runtime::WavRecorder>(*options.audioOut, audio_.recent(), kSampleRate);
    } catch (const std::runtime_error& e) {
        throw InputError(std::string("--audio-out: ") + e.what());
    }
    ads_ = std::make_unique<adsim::SimulatedAds>(*runtime_, adSettings, std::move(deployment));
    adsim::installAds(*runtime_, *ads_);

    ui_ = std::make_unique<host::DesktopUi>(*runtime_, canvas_, video_.kind());
    adOverlay_ = std::make_unique<host::AdOverlay>(*ads_);
    ui_->addOverlay(*adOverlay_);
    ui_->addOverlay(shareSheet_);
    ui_->addOverlay(permissions_);  // the system's dialog over everything
}

App::~App() {
    if (ads_) ads_->waitUntilDelivered();  // nothing of the first SDK's is in flight past this
    ui_.reset();
    recorder_.reset();
    relay_.setTarget(nullptr);
    runtime_.reset();  // the scenes go while the services they use are still here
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
    if (e.level == runtime::LogLevel::Error) lastError_ = e.text;
    logLine_.clear();  // kept from line to line: writing the log allocates nothing
    fmt::format_to(std::back_inserter(logLine_), "{:.3f} {} {}\n", e.time, runtime::levelName(e.level), e.text);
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
        switch (e.type) {
            case SDL_QUIT: return false;
            case SDL_WINDOWEVENT:
                // The window's pixels may be gone or of another size: the next frame is drawn.
                if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                    e.window.event == SDL_WINDOWEVENT_SHOWN || e.window.event == SDL_WINDOWEVENT_RESTORED)
                    ui_->redraw();
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
                    break;  // touch comes below
                const float ppp = video_.pixelsPerPoint();
                const host::Point p{static_cast<float>(e.button.x) * ppp, static_cast<float>(e.button.y) * ppp};
                if (e.type == SDL_MOUSEBUTTONDOWN) ui_->pointerDown(p);
                else ui_->pointerUp(p);
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERUP: {
                const host::Point p{e.tfinger.x * static_cast<float>(video_.outputWidth()),
                                    e.tfinger.y * static_cast<float>(video_.outputHeight())};
                if (e.type == SDL_FINGERDOWN) ui_->pointerDown(p);
                else ui_->pointerUp(p);
                break;
            }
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
    if (!runtime_->loadScene(options_.scene)) {  // checked at start: only a file changed since fails here
        if (logToFile_) err_ << "fakecall: cannot load the scene \"" << options_.scene << "\": " << lastError_ << '\n';
        return false;
    }
    checkedScenes_.scenes.clear();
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
    runtime_->step();
    // The sound device opens when the first sound plays: a menu left alone wakes no audio thread.
    if (!speaker_ && !mixOnFrameClock(options_) && audio_.mixer().anySounding())
        speaker_ = std::make_unique<host::SdlAudioOutput>(audio_.mixer(), relay_);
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
