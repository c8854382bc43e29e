// Frame-stepped routines: C++20 coroutines that the runtime resumes once per frame.
//
//   engine::Routine MoveTo(Color target) {     // arguments by value: the frame outlives the call
//       while (...) { ...; co_yield engine::nextFrame(); }
//   }
//
// A routine is owned by the component that started it and destroyed with it.
#pragma once

#include <cstddef>
#include <exception>
#include <new>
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

// Memory for routine frames: blocks in a few sizes kept for reuse, so that starting a routine
// in steady state allocates nothing. One pool per thread; blocks stay in it until the thread ends.
class RoutineFramePool {
public:
    static void* allocate(std::size_t bytes) {
        const std::size_t c = sizeClass(bytes);
        if (c >= kClasses) return ::operator new(bytes);
        Block*& head = lists().free[c];
        if (!head) return ::operator new((c + 1) * kStep);
        return std::exchange(head, head->next);
    }
    static void release(void* frame, std::size_t bytes) noexcept {
        const std::size_t c = sizeClass(bytes);
        if (c >= kClasses) {
            ::operator delete(frame);
            return;
        }
        Block*& head = lists().free[c];
        head = ::new (frame) Block{head};
    }

private:
    static constexpr std::size_t kStep = 64;     // bytes between size classes
    static constexpr std::size_t kClasses = 32;  // frames up to 2 KiB are pooled
    struct Block {
        Block* next;
    };
    struct Lists {
        Block* free[kClasses] = {};
        Lists() = default;
        Lists(const Lists&) = delete;
        Lists& operator=(const Lists&) = delete;
        ~Lists() {
            for (Block* head : free)
                while (head) ::operator delete(std::exchange(head, head->next));
        }
    };
    static std::size_t sizeClass(std::size_t bytes) { return bytes == 0 ? 0 : (bytes - 1) / kStep; }
    static Lists& lists() {
        thread_local Lists lists;
        return lists;
    }
};

class Routine {
public:
    struct promise_type {
        Wait wait;
        std::exception_ptr error;

        static void* operator new(std::size_t bytes) { return RoutineFramePool::allocate(bytes); }
        static void operator delete(void* frame, std::size_t bytes) noexcept {
            RoutineFramePool::release(frame, bytes);
        }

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
