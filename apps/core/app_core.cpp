#include "app_core.h"

#include <fmt/format.h>

#include <fstream>
#include <sstream>

#include "app_classes/app_classes.h"

namespace fakecall {

namespace {

std::string readFile(const std::filesystem::path& file, const char* what) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw InputError(fmt::format("cannot read the {} {}", what, file.string()));
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

std::vector<runtime::ReplayAction> loadScript(const std::filesystem::path& file,
                                              const std::function<bool(std::string_view)>& knownKey) {
    try {
        auto actions = runtime::parseReplayScript(readFile(file, "script"), file.string());
        for (const auto& a : actions)
            if (a.kind == runtime::ReplayAction::Kind::Key && !knownKey(a.target))
                throw runtime::ReplayScriptError(file.string(), a.line,
                                                 "unknown key \"" + a.target + "\" (the keys are Escape and Return)");
        return actions;
    } catch (const runtime::ReplayScriptError& e) {
        throw InputError(e.what());
    }
}

AppInputs loadInputs(const std::filesystem::path& assets, const std::string& scene,
                     const std::optional<std::filesystem::path>& adSettingsFile,
                     const std::filesystem::path& deploymentFile) {
    AppInputs in;
    in.assets = assets;
    in.scene = scene;
    const auto sceneListFile = assets / "scenes" / "scenes.json";
    try {
        in.scenes = runtime::SceneList::load(sceneListFile);
    } catch (const std::exception& e) {
        throw InputError(e.what());
    }
    if (!in.scenes.find(scene)) {
        std::string names;
        for (const auto& [name, file] : in.scenes.all()) names += (names.empty() ? "" : ", ") + name;
        throw InputError(
            fmt::format("--scene: no scene \"{}\" in {} (there are: {})", scene, sceneListFile.string(), names));
    }
    try {
        if (adSettingsFile) in.adSettings = adsim::loadAdNetworkSettings(*adSettingsFile);
        in.deployment = adsim::loadDeployment(deploymentFile);
    } catch (const adsim::AdSettingsError& e) {
        throw InputError(e.what());
    }
    return in;
}

AppCore::AppCore(AppInputs inputs, const HostServices& host, const CoreSettings& settings)
    : relay_(host.relay),
      firstScene_(std::move(inputs.scene)),
      audio_(runtime::AudioSettings{.sampleRate = kSampleRate, .mixOnFrameClock = settings.mixOnFrameClock}) {
    addAppClasses(classes_);
    runtime::RuntimeSettings rs;
    rs.assetsRoot = inputs.assets;
    rs.screenWidth = settings.screenWidth;
    rs.screenHeight = settings.screenHeight;
    runtime_ = std::make_unique<runtime::Runtime>(classes_, std::move(inputs.scenes), host.clock, rs);
    relay_.setTarget(&runtime_->log());
    runtime_->runtimeLog().addSink([this](const runtime::LogEntry& e) {
        if (e.level == runtime::LogLevel::Error) lastError_ = e.text;
    });

    runtime_->setAssetLoader(&assets_);
    runtime_->setPermissions(host.permissions);
    if (host.beforeFrame) runtime_->addFrameHook(host.beforeFrame);
    runtime_->setShareSheet(host.shareSheet);
    if (host.addressOpener) runtime_->setAddressOpener(*host.addressOpener);
    runtime::useCameras(*runtime_, host.cameras);
    runtime::installAudio(*runtime_, audio_);
    ads_ = std::make_unique<adsim::SimulatedAds>(*runtime_, inputs.adSettings, std::move(inputs.deployment),
                                                 settings.adEvents);
}

AppCore::~AppCore() {
    ads_->waitUntilDelivered();  // nothing of the first SDK's is in flight past this
    relay_.setTarget(nullptr);
    runtime_.reset();  // the scenes go while the services they use are still here
}

bool AppCore::loadFirstScene() { return runtime_->loadScene(firstScene_); }

std::string logLine(const runtime::LogEntry& e) {
    return fmt::format("{:.3f} {} {}", e.time, runtime::levelName(e.level), e.text);
}

}  // namespace fakecall
