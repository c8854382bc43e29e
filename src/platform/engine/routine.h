// Frame-stepped routines: C++20 coroutines that the runtime resumes once per frame.
//
//   engine::Routine MoveTo(Color target) {     // arguments by value: the frame outlives the call
//       while (...) { ...; co_yield engine::nextFrame(); }
//   }
//
// A routine is owned by the component that started it and destroyed with it.
#pragma once

#include <exception>
#include <utility>

#include "platform/engine/coroutine_shim.h"

namespace engine {

// What a routine waits for before its next step.
struct Wait {
    // Seconds of app time to wait; 0 or less resumes on the next frame (never the same one).
    float seconds = 0.0f;
};

inline Wait nextFrame() { return Wait{0.0f}; }
inline Wait waitSeconds(float seconds) { return Wait{seconds}; }

class Routine {
public:
    struct promise_type {
        Wait wait;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        // The runtime runs the first step itself, when the routine is started.
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        std::suspend_always yield_value(Wait w) noexcept {
            wait = w;
            return {};
        }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { reset(); }

    bool valid() const { return static_cast<bool>(handle_); }
    bool done() const { return !handle_ || handle_.done(); }

    // Runs one step. Rethrows what the step raised; the routine is then done.
    void resume() {
        handle_.resume();
        if (auto error = std::exchange(handle_.promise().error, nullptr)) std::rethrow_exception(error);
    }

    // What the last step waits for.
    Wait wait() const { return handle_.promise().wait; }

private:
    explicit Routine(std::coroutine_handle<promise_type> h) : handle_(h) {}
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    std::coroutine_handle<promise_type> handle_;
};

}  // namespace engine
