/*
 * Runs the app frame by frame: step() advances the time, lets components act, and only then
 * removes objects and changes scenes. Requests from components arrive through small facades, which
 * often just record them, as a marked object, a scene name or a delayed call, for step() to carry
 * out later. The frame's lists hold handles that are looked up in world_ again before a call,
 * since an earlier call may have destroyed the component. A std::exception from a lifecycle call
 * is logged and the frame goes on.
 */
#include "runtime/runtime.h"

#include <fmt/format.h>

#include "checked_json/checked_json.h"
#include "runtime/component_access.h"

namespace runtime {

using engine::ComponentAccess;

Runtime::Runtime(ClassTable& classes, SceneList scenes, Clock& clock, RuntimeSettings settings)
    : classes_(classes),
      sceneList_(std::move(scenes)),
      clock_(clock),
      settings_(std::move(settings)),
      random_(settings_.randomSeed),
      scheduler_(*this),
      headlessPermissions_(settings_.grantPermissions) {
    screen_.width_ = settings_.screenWidth;
    screen_.height_ = settings_.screenHeight;
    time_.secondsIntoDay_ = clock_.secondsIntoDay();
    provide(textInput_);
}

// Members declared after world_, such as textInput_ and services_, are destroyed before it, so the
// destroy calls have to run in this body.
Runtime::~Runtime() {
    // Scene objects go first, while the services their components use are still here.
    world_.forEachRoot([this](ObjectNode& node) { world_.markDestroyed(node); });
    flushDestruction();
}

// Matches the exact type given to provide(): a service registered under its own class is not found
// under a base class.
void* Runtime::findService(std::type_index kind) {
    auto it = services_.find(kind);
    return it == services_.end() ? nullptr : it->second;
}

engine::Component* Runtime::liveComponent(engine::Handle h) const {
    const ComponentRecord* r = world_.record(h);
    return r && !r->destroying ? r->component.get() : nullptr;
}

bool Runtime::isActiveInHierarchy(engine::Handle h) const {
    const ComponentRecord* r = world_.record(h);
    return r && r->object->activeInHierarchy();
}

void Runtime::reportFailure(engine::Component& c, std::string_view what, const std::exception& e) {
    const ComponentRecord* record = world_.record(c.handle());
    const std::string& object = record ? record->object->name() : std::string("?");
    log_.error(fmt::format("{}.{} on {}: {}", c.classInfo().name, what, checked_json::quotedName(object), e.what()));
}

void Runtime::setScreenSize(int width, int height) {
    if (screen_.width_ == width && screen_.height_ == height) return;
    screen_.width_ = width, screen_.height_ = height;
    world_.noteVisibleChange();
}

void Runtime::setScreenInsets(ScreenInsets insets) {
    if (insets_ == insets) return;
    insets_ = insets;
    world_.noteVisibleChange();
}

// ---------------------------------------------------------------- frames

void Runtime::step() {
    ++frame_;
    time_.delta_ = clock_.nextFrameSeconds();
    time_.now_ += time_.delta_;
    time_.clockSeconds_ = clock_.elapsedSeconds();
    time_.secondsIntoDay_ = clock_.secondsIntoDay();
    log_.setTime(time_.now_);

    queue_.drain();
    headlessPermissions_.answerPending();
    for (auto& hook : frameHooks_) hook();

    // First-frame calls; components made by these calls start on the next frame.
    if (!unstarted_.empty()) {
        starting_.clear();
        waiting_.clear();
        // The swap empties unstarted_, so the calls below can add to it while starting_ is walked.
        starting_.swap(unstarted_);
        for (engine::Handle h : starting_) {
            ComponentRecord* r = world_.record(h);
            if (!r || r->destroying) continue;
            if (!r->object->activeInHierarchy()) {
                waiting_.push_back(h);
                continue;
            }
            // Set before the call: a first frame that throws is not tried again, and the per-frame
            // calls still follow.
            r->started = true;
            guarded(*r->component, "first frame", [&] { ComponentAccess::firstFrame(*r->component); });
        }
        // Waiting components go back ahead of new ones to keep creation order: with A, B, C
        // queued, B inactive and A making D, the queue becomes B, D.
        unstarted_.insert(unstarted_.begin(), waiting_.begin(), waiting_.end());
    }

    // Per-frame calls over the order as it stands now: what is added meanwhile runs from the next frame.
    const auto& order = world_.componentOrder();
    const std::size_t count = order.size();
    // By index up to the old count, since a call may add components and grow the list.
    for (std::size_t i = 0; i < count; ++i) {
        ComponentRecord* r = world_.record(order[i]);
        if (!r || !r->started || r->destroying || !r->object->activeInHierarchy()) continue;
        engine::Component& c = *r->component;
        try {
            ComponentAccess::frame(c);
        } catch (const std::exception& e) {
            reportFailure(c, "frame", e);
        }
    }

    scheduler_.deliverDue(time_.now_);
    scheduler_.stepRoutines(time_.now_, frame_);

    // Removal waits until the frame's calls are over, so a component that destroys its own object
    // can finish its call.
    flushDestruction();
    flushSceneLoad();
}

void Runtime::runFor(double seconds) {
    // The margin in the loop absorbs rounding in the summed frame times, which could otherwise
    // cost an extra step. Whole frames are taken: with 0.5 s frames, runFor(1.2) makes three steps
    // and passes 1.5 s.
    const double end = time_.now_ + seconds;
    while (time_.now_ + 1e-9 < end) step();
}

// The destroy calls of a round run before anything is freed, so a component's object is still
// there during its call.
void Runtime::flushDestruction() {
    while (world_.hasPendingDestruction()) {
        for (engine::Handle h : world_.destroyingComponents())
            if (ComponentRecord* r = world_.record(h))
                guarded(*r->component, "destroy", [&] { ComponentAccess::destroy(*r->component); });
        world_.freeMarked();  // objects destroyed by onDestroy calls go round the loop again
        scheduler_.dropOrphans();
    }
}

// ---------------------------------------------------------------- scenes

void Runtime::ScenesFacade::load(std::string_view name) {
    // A known name is only noted; flushSceneLoad() acts on it at the frame's end. A later request
    // in the same frame replaces it, while an unknown name leaves it standing.
    if (!runtime.sceneList_.find(name)) {
        runtime.log_.error(fmt::format("scene {} is not in the app's scene list", checked_json::quotedName(name)));
        return;
    }
    runtime.requestedScene_ = std::string(name);
}

std::optional<std::filesystem::path> Runtime::listedFile(std::string_view name) {
    auto file = sceneList_.find(name);
    if (!file) log_.error(fmt::format("scene {} is not in the app's scene list", checked_json::quotedName(name)));
    return file;
}

std::optional<SceneData> Runtime::readScene(std::string_view name) {
    const auto file = listedFile(name);
    if (!file) return std::nullopt;
    try {
        SceneData scene = loadSceneFile(*file, SceneContext{classes_, settings_.assetsRoot, assetLoader_});
        if (sceneHook_) sceneHook_(name, scene);
        return scene;
    } catch (const SceneError& e) {
        log_.error(e.what());
        return std::nullopt;
    }
}

bool Runtime::loadScene(std::string_view name) {
    auto scene = readScene(name);
    return scene && enter(name, *scene);
}

bool Runtime::loadScene(std::string_view name, SceneData scene) {
    if (!listedFile(name)) return false;
    if (sceneHook_) sceneHook_(name, scene);
    return enter(name, scene);
}

// The current scene's objects go, then the new scene's are made.
bool Runtime::enter(std::string_view name, const SceneData& scene) {
    world_.forEachObject([this](ObjectNode& node) {
        if (!node.persistent()) world_.markDestroyed(node);
    });
    // Old components get their destroy calls before any new object exists and while activeScene_
    // still has the old name.
    flushDestruction();
    activeScene_ = std::string(name);
    ++scenesLoaded_;
    return instantiate(scene);
}

void Runtime::flushSceneLoad() {
    if (!requestedScene_) return;
    if (sceneLoadReady_ && !sceneLoadReady_()) return;  // asked again at the next frame's end
    const std::string name = *requestedScene_;
    // Cleared before loading, so that a scene requested by a creation call during loadScene() is
    // kept for a later frame.
    requestedScene_.reset();
    loadScene(name);  // a file that fails to load leaves the current scene as it is
}

// Builds in passes: objects, then components, then settings, then creation calls. Settings can
// point to any object of the scene, earlier or later, so all handles must exist first.
bool Runtime::instantiate(const SceneData& scene) {
    std::vector<engine::Handle> made;
    made.reserve(scene.objects.size());
    for (const SceneObjectData& o : scene.objects) {
        // A parent must stand before its children in the list: object 3 with parent 1 reads
        // made[1]. A negative index makes a root.
        const engine::Handle parent = o.parent >= 0 ? made[static_cast<std::size_t>(o.parent)] : engine::Handle{};
        ObjectNode& node = world_.createObject(o.name, parent, false);
        node.setLocalPosition(o.position);
        node.setLocalScale(o.scale);
        node.setLocalRotation(o.rotation);
        node.setActive(o.active);
        made.push_back(node.handle());
    }
    // Every component exists and has its settings before the first creation call.
    std::vector<std::pair<engine::Component*, const SceneComponent*>> created;
    for (std::size_t i = 0; i < scene.objects.size(); ++i) {
        ObjectNode& node = *world_.node(made[i]);
        for (const SceneComponent& data : scene.objects[i].components) {
            std::unique_ptr<engine::Component> component = data.cls->make();
            engine::Component& c = *component;
            const engine::Handle h = world_.addComponent(node, std::move(component));
            ComponentAccess::attach(c, *this, *data.cls, h, engine::ObjectRef(&world_, node.handle()));
            created.emplace_back(&c, &data);
        }
    }
    for (auto& [c, data] : created) fillSettings(*c, *data, made);
    for (auto& [c, data] : created) {
        // Queued before the call, so a component whose creation throws still gets its first frame,
        // and ones it adds come after it.
        unstarted_.push_back(c->handle());
        // Destroying an object through the engine only marks it, so the pointers in created
        // outlast such a call. The copy c = c is there because C++17 lambdas cannot capture a
        // structured binding.
        guarded(*c, "create", [c = c] { ComponentAccess::create(*c); });
    }
    return true;
}

// Turns the scene file's object indices into live references through made, where index 2 is the
// third object. The indices must lie within that list.
void Runtime::fillSettings(engine::Component& c, const SceneComponent& data, const std::vector<engine::Handle>& made) {
    for (const SceneSetting& s : data.settings) {
        if (const auto* direct = std::get_if<engine::SettingInput>(&s.value)) {
            s.info->set(c, *direct);
        } else if (const auto* object = std::get_if<ObjectIndex>(&s.value)) {
            s.info->set(c, engine::ObjectRef(&world_, made[static_cast<std::size_t>(object->index)]));
        } else if (const auto* authored = std::get_if<std::vector<SceneBinding>>(&s.value)) {
            std::vector<engine::Binding> bindings;
            bindings.reserve(authored->size());
            for (const SceneBinding& b : *authored)
                bindings.push_back({engine::ObjectRef(&world_, made[static_cast<std::size_t>(b.objectIndex)]), b.cls,
                                    b.op, b.argument});
            s.info->set(c, bindings);
        } else {
            // The last kind by elimination: std::get throws if the variant gains another
            // alternative without a branch here.
            const auto& on = std::get<ComponentOn>(s.value);
            s.info->set(c,
                        engine::ComponentTarget{world_.node(made[static_cast<std::size_t>(on.objectIndex)]), &world_});
        }
    }
}

// ---------------------------------------------------------------- objects, buttons

engine::ObjectRef Runtime::ObjectsFacade::create(std::string name, bool persistent) {
    ObjectNode& node = runtime.world_.createObject(std::move(name), {}, persistent);
    return {&runtime.world_, node.handle()};
}

// Objects already marked are passed over, so a name destroyed this frame can be given to a new
// object and found at once.
engine::ObjectRef Runtime::ObjectsFacade::find(std::string_view name) const {
    const ObjectNode* node = runtime.world_.findObject(
        [name](const ObjectNode& n) { return n.name() == name && n.activeInHierarchy() && !n.destroying(); });
    return node ? engine::ObjectRef(&runtime.world_, node->handle()) : engine::ObjectRef();
}

void Runtime::ObjectsFacade::destroy(engine::ObjectRef object) {
    if (ObjectNode* node = runtime.world_.node(object.handle())) runtime.world_.markDestroyed(*node);
}

engine::Component* Runtime::addComponent(engine::ObjectRef object, std::string_view className) {
    const engine::ClassInfo* cls = classes_.find(className);
    ObjectNode* node = world_.node(object.handle());
    if (!cls || !node) return nullptr;
    std::unique_ptr<engine::Component> component = cls->make();
    engine::Component& c = *component;
    const engine::Handle h = world_.addComponent(*node, std::move(component));
    ComponentAccess::attach(c, *this, *cls, h, object);
    // Added from posted work or a frame hook, it can get its first frame in the same step(); added
    // later in the frame, in the next one.
    unstarted_.push_back(h);
    guarded(c, "create", [&] { ComponentAccess::create(c); });
    return &c;
}

bool Runtime::press(std::string_view objectName) {
    // Found first, pressed after: a press may create objects.
    ObjectNode* node = world_.findObject([objectName](const ObjectNode& n) {
        // The button is part of the test, so a same-named object without one does not end the
        // search.
        return n.name() == objectName && n.activeInHierarchy() && !n.destroying() && n.getComponent<Button>();
    });
    if (!node) return false;
    node->getComponent<Button>()->press(*this);
    return true;
}

// ---------------------------------------------------------------- scheduler, random

void Runtime::SchedulerFacade::callLater(engine::Component& owner, std::string_view operation, float seconds) {
    const engine::OperationInfo* op = owner.classInfo().findOperation(operation);
    if (!op || op->arg != engine::ArgKind::None) {
        runtime.log_.error(
            fmt::format("{}: no operation \"{}\" without argument to call later", owner.classInfo().name, operation));
        return;
    }
    runtime.scheduler_.callLater(owner.handle(), *op, runtime.time_.now_ + static_cast<double>(seconds));
}

void Runtime::SchedulerFacade::startRoutine(engine::Component& owner, std::string_view routine,
                                            engine::Value argument) {
    const engine::RoutineInfo* info = owner.classInfo().findRoutine(routine);
    if (!info) {
        runtime.log_.error(fmt::format("{}: no routine \"{}\" to start", owner.classInfo().name, routine));
        return;
    }
    if (info->arg != engine::kindOf(argument)) {
        runtime.log_.error(fmt::format("{}: routine \"{}\" takes {}, not {}", owner.classInfo().name, routine,
                                       engine::argKindName(info->arg), engine::argKindName(engine::kindOf(argument))));
        return;
    }
    engine::Routine made = info->make(owner, argument);
    // guarded() swallows the exception, so failed is cleared only by a resume() that returned.
    bool failed = true;
    runtime.guarded(owner, info->name, [&] {
        made.resume();  // the first step runs within the start request
        failed = false;
    });
    if (failed || made.done()) return;
    // A negative wait counts as zero and resumes at the present time.
    const double resumeAt = runtime.time_.now_ + std::max(0.0f, made.wait().seconds);
    runtime.scheduler_.addRoutine(owner.handle(), info->name, std::move(made), resumeAt, runtime.frame_);
}

void Runtime::SchedulerFacade::stopRoutines(engine::Component& owner, std::string_view routine) {
    runtime.scheduler_.stopRoutines(owner.handle(), routine);
}

// An empty range gives its lower bound, as the distribution needs low <= high: range(5, 5) is 5,
// while range(0, 3) is 0, 1 or 2. The subtraction cannot overflow, as the maximum is above the
// minimum by then.
int Runtime::SeededRandom::range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(engine_);
}

}  // namespace runtime
