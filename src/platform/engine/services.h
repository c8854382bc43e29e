// The engine services that components reach through Engine. All run on the main thread
// unless a declaration says otherwise.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/inline_task.h"
#include "platform/engine/refs.h"
#include "platform/engine/value.h"

namespace engine {

class Component;

// The engine log: one entry per call, the text exactly as given.
class Log {
public:
    virtual ~Log() = default;
    virtual void info(std::string_view text) = 0;
    virtual void warning(std::string_view text) = 0;
    virtual void error(std::string_view text) = 0;
};

class Time {
public:
    virtual ~Time() = default;
    // Seconds since the previous frame.
    virtual float deltaTime() const = 0;
    // Seconds of app time since the first frame.
    virtual double now() const = 0;
    // Seconds on the device's clock since the first frame. Unlike now(), a stall counts in full
    // (a page frozen while hidden, a suspended machine): a wait for a moment on the clock uses it.
    virtual double clockSeconds() const = 0;
    // The time of day on the device's clock at this frame: seconds since local midnight, 0 up to 86400.
    virtual double secondsIntoDay() const = 0;
};

class Scenes {
public:
    virtual ~Scenes() = default;
    // Replaces every loaded scene with the named one at the end of this frame. A name that is
    // not in the app's scene list is logged as an error and changes nothing.
    virtual void load(std::string_view name) = 0;
    // The name of the scene that was loaded last.
    virtual std::string activeSceneName() const = 0;
};

class Objects {
public:
    virtual ~Objects() = default;
    // A new empty object with the default name, in the active scene.
    virtual ObjectRef create() = 0;
    // A new empty object; a persistent one survives scene loads.
    virtual ObjectRef create(std::string name, bool persistent) = 0;
    // The first active object of that name, or an empty reference.
    virtual ObjectRef find(std::string_view name) const = 0;
    // Destroys the object, its children and their components at the end of this frame.
    virtual void destroy(ObjectRef object) = 0;
    // Adds a component of a registered class to the object and makes its creation call; nullptr
    // when no class has that name or the object is gone.
    virtual Component* addComponent(ObjectRef object, std::string_view className) = 0;
};

class Screen {
public:
    virtual ~Screen() = default;
    // In pixels.
    virtual int width() const = 0;
    virtual int height() const = 0;
};

class Random {
public:
    virtual ~Random() = default;
    // A whole number from minInclusive up to, but not including, maxExclusive.
    virtual int range(int minInclusive, int maxExclusive) = 0;
};

// Delayed calls and frame-stepped routines of a component's own operations, by name. Unknown
// names, and arguments of the wrong kind, are logged errors. Both are dropped with the component.
class Scheduler {
public:
    virtual ~Scheduler() = default;
    // Calls the named operation after the given seconds. Every request adds one call.
    virtual void callLater(Component& owner, std::string_view operation, float seconds) = 0;
    // Makes a routine with the named operation and runs its first step now.
    virtual void startRoutine(Component& owner, std::string_view routine, Value argument) = 0;
    // Stops every routine of the owner that was started under this name.
    virtual void stopRoutines(Component& owner, std::string_view routine) = 0;
};

// The one way for other threads to reach the frame loop. post() may be called from any thread;
// the task runs on the main thread at the start of the next frame.
class MainThread {
public:
    virtual ~MainThread() = default;
    virtual void post(std::function<void()> task) = 0;
    // The same without allocating (once the queue has grown to its peak): for steady streams of events.
    virtual void post(InlineTask task) = 0;
};

// A call asked for when the app was started (a launcher's shortcut, a link, the command line).
struct RequestedCall {
    std::string callerName;  // as given: which saved caller, by name
    float inSeconds = 0.0f;  // seconds on the clock until it rings; 0: now
    std::string origin;      // how it was asked, for messages: "--call", "the link's call="
};

// How the app was started; a service (Engine::optionalService) only when there was a request.
class StartRequests {
public:
    virtual ~StartRequests() = default;
    // The requested call, once: later calls give nothing.
    virtual std::optional<RequestedCall> takeCall() = 0;
};

}  // namespace engine
