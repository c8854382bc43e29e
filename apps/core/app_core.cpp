/*
 * Brings the app up in two stages. The constructor reads and checks the files, holding back until
 * both the scenes and the ad files have passed, and install() then builds the runtime around the
 * host's services. What the check read travels on: its warnings go to the runtime's log, and its
 * first scene goes to loadFirstScene(). The scene list and the deployment are moved out of the
 * core on the way, so install() can run only once. Loader errors are rethrown as InputError, which
 * gives a program one type to catch for refused files.
 */
#include "app_core.h"

#include <fmt/format.h>

#include <utility>

#include "adsim/install_ads.h"
#include "app_classes/app_classes.h"
#include "caller_scene.h"
#include "checked_json/checked_json.h"

namespace fakecall {

namespace {

constexpr std::size_t kMaxScriptBytes = std::size_t{1} << 20;  // 1 MiB: tens of thousands of actions

std::string readScript(const std::filesystem::path& file) {
    std::error_code ignored;
    // The error_code overload does not throw, and it answers false for a path that does not exist.
    // A missing file therefore goes on to readFile, which reports it.
    if (std::filesystem::is_directory(file, ignored))
        throw InputError(fmt::format("the script {} is a folder, not a file", file.string()));
    try {
        return checked_json::readFile(file, kMaxScriptBytes);
    } catch (const checked_json::FileError& e) {  // "FILE: cannot be read", "FILE: larger than the limit ..."
        throw InputError("the script " + std::string(e.what()));
    }
}

}  // namespace

std::vector<runtime::ReplayAction> loadScript(const std::filesystem::path& file,
                                              const std::function<bool(std::string_view)>& knownKey) {
    try {
        auto actions = runtime::parseReplayScript(readScript(file), file.string());
        // Key names are checked here, while the line number is at hand, so a misspelt key stops
        // the start rather than the run. The error thrown here is caught by the handler just below
        // and leaves as an InputError, while readScript's own InputError passes that handler
        // untouched.
        for (const auto& a : actions)
            if (a.kind == runtime::ReplayAction::Kind::Key && !knownKey(a.target))
                throw runtime::ReplayScriptError(file.string(), a.line,
                                                 "unknown key " + checked_json::quotedName(a.target) +
                                                     " (the keys are Escape, Return, Backspace, Left and Right)");
        return actions;
    } catch (const runtime::ReplayScriptError& e) {
        throw InputError(e.what());
    }
}

AppCore::AppCore(const InputFiles& files, runtime::SoundReader sounds, const std::function<bool()>& stopRequested)
    : files_(files), assets_(kSampleRate, sounds), checkSoundHeader_(sounds.checkHeader) {
    // The classes come first because the scene check below resolves each scene's components
    // through classes_.
    addAppClasses(classes_);
    const auto sceneListFile = files.assets / "scenes" / "scenes.json";
    try {
        scenes_ = runtime::SceneList::load(sceneListFile);
    } catch (const std::exception& e) {
        throw InputError(e.what());
    }
    // checkScenes would not report an unknown first scene: no file would match it and the result
    // would simply hold no scene.
    if (!scenes_.find(files.scene)) {
        std::string names;
        for (const auto& [name, file] : scenes_.all()) names += (names.empty() ? "" : ", ") + name;
        throw InputError(fmt::format("--scene: no scene {} in {} (there are: {})",
                                     checked_json::quotedName(files.scene), sceneListFile.string(), names));
    }
    try {
        // The wrapper lives only for this block. Pictures in the checked scene are shared pointers
        // and outlast it, but its clips carry a name and a length without samples, which is why
        // loadFirstScene() asks whether there are any.
        CheckedAssets checking(assets_, checkSoundHeader_);
        // CheckStopped is not a SceneError, so a requested stop leaves the constructor as itself
        // and is not mistaken for a refused file.
        checked_ = checkScenes(scenes_, files.scene, runtime::SceneContext{classes_, files.assets, &checking},
                               stopRequested, files.restOfScenesLater ? ScenesChecked::FirstOnly : ScenesChecked::All);
    } catch (const runtime::SceneError& e) {
        throw InputError(e.what());
    }
    try {
        if (files.adSettings) adSettings_ = adsim::loadAdNetworkSettings(*files.adSettings);
        deployment_ = adsim::loadDeployment(files.deployment);
    } catch (const adsim::AdSettingsError& e) {
        throw InputError(e.what());
    }
}

void AppCore::install(const HostServices& host, const CoreSettings& settings) {
    relay_ = &host.relay;
    audio_ = std::make_unique<runtime::AudioSystem>(
        runtime::AudioSettings{.sampleRate = kSampleRate, .mixOnFrameClock = settings.mixOnFrameClock});
    runtime::RuntimeSettings rs;
    rs.assetsRoot = files_.assets;
    rs.screenWidth = settings.screenWidth;
    rs.screenHeight = settings.screenHeight;
    // From here the list belongs to the runtime and scenes_ is moved from; later code has to ask
    // runtime_->sceneList().
    runtime_ = std::make_unique<runtime::Runtime>(classes_, std::move(scenes_), host.clock, rs);
    relay_->setTarget(&runtime_->log());
    // The sinks go in before the check's warnings are logged, otherwise the host's log would miss
    // those warnings. This sink captures the core's address, which holds because the core can be
    // neither copied nor moved.
    runtime_->runtimeLog().addSink([this](const runtime::LogEntry& e) {
        if (e.level == runtime::LogLevel::Error) lastError_ = e.text;
    });
    if (host.log) runtime_->runtimeLog().addSink(host.log);
    for (const std::string& warning : checked_.warnings) runtime_->log().warning(warning);

    runtime_->setAssetLoader(&assets_);
    runtime_->setPermissions(host.permissions);
    if (host.beforeFrame) runtime_->addFrameHook(host.beforeFrame);
    runtime_->setShareSheet(host.shareSheet);
    if (host.addressOpener) runtime_->setAddressOpener(*host.addressOpener);
    if (host.deviceControls) runtime_->setDeviceControls(*host.deviceControls);
    // The runtime is given a reference, so the request is kept in a member declared before
    // runtime_ and thus destroyed after it.
    if (settings.requestedCall) {
        startRequest_ = std::make_unique<StartRequest>(*settings.requestedCall);
        runtime_->provide<engine::StartRequests>(*startRequest_);
    }
    if (host.callers) useCallers(*runtime_, *host.callers);
    runtime::useCameras(*runtime_, host.cameras);
    runtime::installAudio(*runtime_, *audio_);
    ads_ = std::make_unique<adsim::SimulatedAds>(*runtime_, adSettings_, std::move(deployment_), settings.adEvents);
    adsim::installAds(*runtime_, *ads_);
}

AppCore::~AppCore() {
    // The tests for null cover a core that was destroyed without a completed install().
    if (ads_) ads_->waitUntilDelivered();  // nothing of the first SDK's is in flight past this
    if (relay_) relay_->setTarget(nullptr);
    // Resetting by hand also keeps lastError_ alive for the error sink: it is declared after
    // runtime_, so the implicit destruction would remove it first.
    runtime_.reset();  // the scenes go while the services they use are still here
}

bool AppCore::loadFirstScene() {
    // The exchange empties checked_.first, where a plain move would leave it holding a moved-from
    // scene. A second call therefore finds nothing and reads the file.
    std::optional<runtime::SceneData> checked = std::exchange(checked_.first, std::nullopt);
    if (checked && !checked_.firstHasSounds) return runtime_->loadScene(files_.scene, std::move(*checked));
    return runtime_->loadScene(files_.scene);  // its pictures held by the checked scene meanwhile
}

void AppCore::checkRestOfScenes() {
    CheckedAssets checking(assets_, checkSoundHeader_);
    CheckedScenes rest;
    try {
        // The list comes from the runtime because install() moved it there. The empty function
        // means no stop is asked for between files.
        rest = checkScenes(runtime_->sceneList(), files_.scene,
                           runtime::SceneContext{classes_, files_.assets, &checking}, {}, ScenesChecked::AllButFirst);
    } catch (const runtime::SceneError& e) {
        throw InputError(e.what());
    }
    for (const std::string& warning : rest.warnings) runtime_->log().warning(warning);
}

// The view includes the end character, so its size counts it. An entry at 2.5 seconds starts with
// "2.500".
std::string_view LogLines::format(const runtime::LogEntry& e, char end) {
    line_.clear();
    fmt::format_to(std::back_inserter(line_), "{:.3f} {} {}", e.time, runtime::levelName(e.level), e.text);
    line_.push_back(end);
    return {line_.data(), line_.size()};
}

}  // namespace fakecall
