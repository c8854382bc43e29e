// The app without its devices: every component class, the runtime over the assets' scene list,
// the mixer and the two simulated ad networks, wired as the desktop and the web program both run
// them. A program reads its inputs (loadInputs), makes its host's services, then the core.
#pragma once

#include <fmt/format.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "adsim/deployment_config.h"
#include "adsim/simulated_ads.h"
#include "requested_call.h"
#include "runtime/audio/audio_system.h"
#include "runtime/callers/caller_files.h"
#include "runtime/camera/camera_backend.h"
#include "runtime/file_assets.h"
#include "runtime/replay_script.h"
#include "runtime/runtime.h"
#include "scene_check.h"

namespace fakecall {

inline constexpr int kSampleRate = 48000;  // frames per second of the mixer and of every clip

// Refused input: a file or a value that the app cannot use; what() names it and the place.
class InputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Services made before the runtime, and released after it, log through this: to the runtime's
// log while there is one, else nowhere.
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

// The files the app starts from.
struct InputFiles {
    std::filesystem::path assets;  // scenes/, pictures/, sounds/
    std::string scene;             // the first scene, in the scene list
    std::optional<std::filesystem::path> adSettings;
    std::filesystem::path deployment;
    bool restOfScenesLater = false;  // the start checks the first scene only: checkRestOfScenes() the others
};

// Reads a replay script (see runtime/replay_script.h); a key action whose name knownKey refuses
// is an error at its line. Throws InputError "FILE:LINE: message".
std::vector<runtime::ReplayAction> loadScript(const std::filesystem::path& file,
                                              const std::function<bool(std::string_view)>& knownKey);

// The host's devices and services; each must outlive the core.
struct HostServices {
    engine::Permissions& permissions;
    engine::ShareSheet& shareSheet;
    engine::AddressOpener* addressOpener = nullptr;    // nullptr: addresses are only logged
    engine::DeviceControls* deviceControls = nullptr;  // nullptr: vibration, screen and full screen only logged
    runtime::CallerFiles* callers = nullptr;           // nullptr: no callers can be kept
    runtime::CameraBackend& cameras;
    std::function<void()> beforeFrame;  // at the start of each frame, before the cameras; may be empty
    runtime::Clock& clock;
    LogRelay& relay;                                    // pointed at the runtime's log while the core lives
    std::function<void(const runtime::LogEntry&)> log;  // where the host writes the log; may be empty
};

struct CoreSettings {
    int screenWidth = 1080, screenHeight = 1920;  // pixels, until the host says otherwise
    bool mixOnFrameClock = true;                  // false: a sound device calls the mixer itself
    adsim::EventDelivery adEvents = adsim::EventDelivery::OwnThread;
    std::optional<engine::RequestedCall> requestedCall;  // a call asked for at start
};

class AppCore {
public:
    // Registers every class, then reads and checks what the app starts from, in this order: the
    // scene list (assets/scenes/scenes.json) and its first scene, every listed scene as loading
    // it would (the first only, with restOfScenesLater), the ad settings (when given) and the
    // deployment. Throws InputError naming the file and the place. sounds: how sound files are
    // read (the page's are decoded by the browser). stopRequested (may be empty) is asked
    // between scene files; a yes throws CheckStopped.
    explicit AppCore(const InputFiles& files, runtime::SoundReader sounds = {},
                     const std::function<bool()>& stopRequested = {});
    // Waits for the first ad SDK's events in flight, then unloads the scenes while the services
    // they use are still there.
    ~AppCore();
    AppCore(const AppCore&) = delete;
    AppCore& operator=(const AppCore&) = delete;

    // Makes the runtime over the host's services, with the sound and the ads, and logs the scene
    // check's warnings; once, before anything below.
    void install(const HostServices& host, const CoreSettings& settings);

    runtime::Runtime& runtime() { return *runtime_; }
    runtime::AudioSystem& audio() { return *audio_; }
    adsim::SimulatedAds& ads() { return *ads_; }

    // Loads the first scene, made from the check's reading of its file unless it has sounds (read
    // again then); false, with the logged error in lastError(), when it cannot (a file changed
    // since the check).
    bool loadFirstScene();
    // With restOfScenesLater: checks the scenes the start left out, as the start would, and logs
    // their warnings; throws InputError naming the file and the place. After install().
    void checkRestOfScenes();
    // The text of the latest error logged.
    const std::string& lastError() const { return lastError_; }

private:
    InputFiles files_;
    runtime::ClassTable classes_;
    runtime::FileAssets assets_;
    runtime::SceneList scenes_;
    CheckedScenes checked_;
    CheckedAssets::CheckHeader checkSoundHeader_;
    adsim::AdNetworkSettings adSettings_;
    ads::AdDeployment deployment_;
    LogRelay* relay_ = nullptr;
    std::unique_ptr<runtime::AudioSystem> audio_;
    std::unique_ptr<adsim::SimulatedAds> ads_;  // outlives the runtime: managers unsubscribe when destroyed
    std::unique_ptr<StartRequest> startRequest_;
    std::unique_ptr<runtime::Runtime> runtime_;
    std::string lastError_;
};

// The engine log's lines as the programs write them: "SECONDS LEVEL TEXT", seconds with 3
// decimals. Into a kept buffer: writing the log allocates nothing.
class LogLines {
public:
    // The entry's line, ended by `end` ('\n' for a file, '\0' for a C string); valid until the next call.
    std::string_view format(const runtime::LogEntry& entry, char end);

private:
    fmt::memory_buffer line_;
};

}  // namespace fakecall
