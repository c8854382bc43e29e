// The engine runtime: scene objects and components, the frame loop, scenes loaded from files,
// delayed calls, routines, buttons, the log and the services components reach through Engine.
//
// A frame (step()):
//   1. frame time from the clock; work posted by other threads; frame hooks
//   2. first-frame calls of components not started yet (object active in the hierarchy)
//   3. per-frame calls, in creation order, of components whose object is active in the hierarchy
//   4. delayed calls that are due
//   5. routine steps
//   6. destruction that was requested, then a requested scene load (held while the scene-load
//      gate says its files are not all there yet: it is tried again each frame)
#pragma once

#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <typeindex>

#include "platform/engine/component.h"
#include "platform/engine/engine.h"
#include "runtime/assets.h"
#include "runtime/button.h"
#include "runtime/class_table.h"
#include "runtime/clock.h"
#include "runtime/headless_os.h"
#include "runtime/log.h"
#include "runtime/main_thread_queue.h"
#include "runtime/scene_file.h"
#include "runtime/scene_list.h"
#include "runtime/scheduler.h"
#include "runtime/screen_insets.h"
#include "runtime/widgets/text_field.h"
#include "runtime/world.h"

namespace runtime {

struct RuntimeSettings {
    std::filesystem::path assetsRoot;  // asset paths in scene files are relative to it
    int screenWidth = 1080;            // pixels, until a window says otherwise
    int screenHeight = 1920;
    std::uint32_t randomSeed = 1;
    bool grantPermissions = true;  // the headless answer to permission requests
};

class Runtime final : public engine::Engine, private SchedulerHost {
public:
    // The classes (see addRuntimeClasses) and the clock must outlive the runtime.
    Runtime(ClassTable& classes, SceneList scenes, Clock& clock, RuntimeSettings settings = {});
    ~Runtime() override;

    // --- engine::Engine
    engine::Log& log() override { return log_; }
    const engine::Time& time() const override { return time_; }
    engine::Scenes& scenes() override { return scenes_; }
    engine::Objects& objects() override { return objects_; }
    const engine::Screen& screen() const override { return screen_; }
    engine::Random& random() override { return random_; }
    engine::Scheduler& scheduler() override { return schedulerFacade_; }
    engine::MainThread& mainThread() override { return queue_; }
    engine::Permissions& permissions() override { return *permissions_; }
    engine::ShareSheet& shareSheet() override { return *shareSheet_; }
    engine::AddressOpener& addresses() override { return *addresses_; }
    engine::DeviceControls& device() override { return device_; }

    // --- set-up
    template <class T>
    void provide(T& service) {
        services_[typeid(T)] = &service;
    }
    void setAssetLoader(AssetLoader* loader) { assetLoader_ = loader; }
    void setPermissions(engine::Permissions& p) { permissions_ = &p; }
    void setShareSheet(engine::ShareSheet& s) { shareSheet_ = &s; }
    void setAddressOpener(engine::AddressOpener& a) { addresses_ = &a; }
    // The host's vibration, screen and full-screen controls; without, they are only logged.
    void setDeviceControls(engine::DeviceControls& d) { device_.setHost(&d); }
    // A new size or new insets count as a visible change.
    void setScreenSize(int width, int height);
    void setScreenInsets(ScreenInsets insets);
    ScreenInsets screenInsets() const { return insets_; }
    // Runs at the start of every frame, after posted work (a device polling its events, say).
    void addFrameHook(std::function<void()> hook) { frameHooks_.push_back(std::move(hook)); }
    // Asked at the end of each frame that has a scene load requested: false holds the load (the
    // current scene keeps running) until a later frame's answer is true. Empty: loads go at once.
    void setSceneLoadGate(std::function<bool()> ready) { sceneLoadReady_ = std::move(ready); }
    // Runs on every scene read from its file, before anything is made from it: it may change
    // settings (the chosen caller's into the call scene, say).
    using SceneHook = std::function<void(std::string_view name, SceneData& scene)>;
    void setSceneHook(SceneHook hook) { sceneHook_ = std::move(hook); }

    // --- running
    // Loads a scene at once (before the first frame); false, with a logged error, when it cannot.
    bool loadScene(std::string_view name);
    // The same from the scene as already read from its file (by a check at start, with this
    // runtime's asset loader): the scene hook runs on it as on a scene read here.
    bool loadScene(std::string_view name, SceneData scene);
    void step();
    void run(int frames) {
        for (int i = 0; i < frames; ++i) step();
    }
    // Steps until at least the given seconds of app time have passed.
    void runFor(double seconds);
    std::uint64_t frameCount() const { return frame_; }
    // The change rule's count (see World::visibleChanges): unchanged since a host last drew means
    // that drawing again would show the same picture of the scene.
    std::uint64_t visibleChanges() const { return world_.visibleChanges(); }
    // The same less a camera's new frames (see World::sceneChanges): unchanged, the scene's
    // buttons, texts and places are as they were.
    std::uint64_t sceneChanges() const { return world_.sceneChanges(); }
    // Scenes loaded so far (the first one too).
    std::uint64_t scenesLoaded() const { return scenesLoaded_; }

    // Presses the button on the first object of that name that is active in the hierarchy;
    // false when there is none.
    bool press(std::string_view objectName);
    // Adds a component of a registered class to an object and makes its creation call.
    engine::Component* addComponent(engine::ObjectRef object, std::string_view className);
    // Runs one call into a component; a raised error is logged with the class, the call and the object.
    template <class Call>
    void guarded(engine::Component& c, std::string_view what, Call&& call) {
        try {
            call();
        } catch (const std::exception& e) {
            reportFailure(c, what, e);
        }
    }
    void reportFailure(engine::Component& c, std::string_view what, const std::exception& e) override;

    // --- inspection
    RuntimeLog& runtimeLog() { return log_; }
    World& world() { return world_; }
    const ClassTable& classes() const { return classes_; }
    HeadlessPermissions& headlessPermissions() { return headlessPermissions_; }
    RecordingShareSheet& recordingShareSheet() { return recordingShare_; }
    RecordingAddressOpener& recordingAddresses() { return recordingAddresses_; }
    const LoggedDeviceControls& loggedDevice() const { return device_; }
    // The text field that has the keys (also a service the fields reach).
    TextInput& textInput() { return textInput_; }
    std::size_t pendingDelayedCalls() const { return scheduler_.pendingCalls(); }
    std::size_t runningRoutines() const { return scheduler_.runningRoutines(); }
    const SceneList& sceneList() const { return sceneList_; }

protected:
    void* findService(std::type_index kind) override;

private:
    struct TimeState final : engine::Time {
        float deltaTime() const override { return delta_; }
        double now() const override { return now_; }
        double clockSeconds() const override { return clockSeconds_; }
        double secondsIntoDay() const override { return secondsIntoDay_; }
        float delta_ = 0.0f;
        double now_ = 0.0;
        double clockSeconds_ = 0.0;
        double secondsIntoDay_ = 0.0;
    };
    struct ScreenState final : engine::Screen {
        int width() const override { return width_; }
        int height() const override { return height_; }
        int width_ = 0, height_ = 0;
    };
    struct SeededRandom final : engine::Random {
        explicit SeededRandom(std::uint32_t seed) : engine_(seed) {}
        int range(int minInclusive, int maxExclusive) override;
        std::mt19937 engine_;
    };
    struct ScenesFacade final : engine::Scenes {
        explicit ScenesFacade(Runtime& r) : runtime(r) {}
        void load(std::string_view name) override;
        std::string activeSceneName() const override { return runtime.activeScene_; }
        Runtime& runtime;
    };
    struct ObjectsFacade final : engine::Objects {
        explicit ObjectsFacade(Runtime& r) : runtime(r) {}
        engine::ObjectRef create() override { return create("New Object", false); }
        engine::ObjectRef create(std::string name, bool persistent) override;
        engine::ObjectRef find(std::string_view name) const override;
        void destroy(engine::ObjectRef object) override;
        engine::Component* addComponent(engine::ObjectRef object, std::string_view className) override {
            return runtime.addComponent(object, className);
        }
        Runtime& runtime;
    };
    struct SchedulerFacade final : engine::Scheduler {
        explicit SchedulerFacade(Runtime& r) : runtime(r) {}
        void callLater(engine::Component& owner, std::string_view operation, float seconds) override;
        void startRoutine(engine::Component& owner, std::string_view routine, engine::Value argument) override;
        void stopRoutines(engine::Component& owner, std::string_view routine) override;
        Runtime& runtime;
    };

    engine::Component* liveComponent(engine::Handle h) const override;
    bool isActiveInHierarchy(engine::Handle h) const override;
    bool enter(std::string_view name, const SceneData& scene);
    bool instantiate(const SceneData& scene);
    void fillSettings(engine::Component& c, const SceneComponent& data, const std::vector<engine::Handle>& made);
    void flushDestruction();
    void flushSceneLoad();
    // The scene's file in the app's list; none, with the error logged, when it is not there.
    std::optional<std::filesystem::path> listedFile(std::string_view name);
    std::optional<SceneData> readScene(std::string_view name);

    ClassTable& classes_;
    SceneList sceneList_;
    Clock& clock_;
    RuntimeSettings settings_;
    RuntimeLog log_;
    TimeState time_;
    ScreenState screen_;
    ScreenInsets insets_;
    SeededRandom random_;
    ScenesFacade scenes_{*this};
    ObjectsFacade objects_{*this};
    SchedulerFacade schedulerFacade_{*this};
    MainThreadQueue queue_;
    World world_;
    runtime::Scheduler scheduler_;
    HeadlessPermissions headlessPermissions_;
    RecordingShareSheet recordingShare_{log_};
    RecordingAddressOpener recordingAddresses_{log_};
    LoggedDeviceControls device_{log_};
    engine::Permissions* permissions_ = &headlessPermissions_;
    engine::ShareSheet* shareSheet_ = &recordingShare_;
    engine::AddressOpener* addresses_ = &recordingAddresses_;
    AssetLoader* assetLoader_ = nullptr;
    TextInput textInput_;
    std::map<std::type_index, void*> services_;
    std::vector<std::function<void()>> frameHooks_;
    std::function<bool()> sceneLoadReady_;
    SceneHook sceneHook_;
    std::vector<engine::Handle> unstarted_;
    // The frame's first-frame pass works in these, kept so that waiting components cost no allocation.
    std::vector<engine::Handle> starting_, waiting_;
    std::string activeScene_;
    std::uint64_t scenesLoaded_ = 0;
    std::optional<std::string> requestedScene_;
    std::uint64_t frame_ = 0;
};

}  // namespace runtime
