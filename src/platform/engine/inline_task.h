// A move-only task whose captures live inside the object (up to kCapacity bytes), so handing it
// to another thread allocates nothing. Captures that do not fit are a compile-time error.
#pragma once

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace engine {

class InlineTask {
public:
    static constexpr std::size_t kCapacity = 64;  // bytes of captures

    InlineTask() = default;

    template <class F>
    requires(!std::is_same_v<std::decay_t<F>, InlineTask> &&
             std::is_invocable_v<std::decay_t<F>&>) explicit InlineTask(F&& f) {
        using Fn = std::decay_t<F>;
        static_assert(sizeof(Fn) <= kCapacity, "captures too large for an inline task");
        static_assert(alignof(Fn) <= alignof(std::max_align_t));
        static_assert(std::is_nothrow_move_constructible_v<Fn>);
        ::new (static_cast<void*>(storage_)) Fn(std::forward<F>(f));
        ops_ = &kOps<Fn>;
    }

    InlineTask(InlineTask&& other) noexcept { take(other); }
    InlineTask& operator=(InlineTask&& other) noexcept {
        if (this != &other) {
            reset();
            take(other);
        }
        return *this;
    }
    InlineTask(const InlineTask&) = delete;
    InlineTask& operator=(const InlineTask&) = delete;
    ~InlineTask() { reset(); }

    explicit operator bool() const { return ops_ != nullptr; }
    // Runs the task; an empty one is a programming error.
    void operator()() { ops_->invoke(storage_); }

private:
    struct Ops {
        void (*invoke)(void* self);
        void (*moveTo)(void* from, void* to) noexcept;  // leaves `from` destroyed
        void (*destroy)(void* self) noexcept;
    };
    template <class Fn>
    static constexpr Ops kOps{
        [](void* self) { (*static_cast<Fn*>(self))(); },
        [](void* from, void* to) noexcept {
            ::new (to) Fn(std::move(*static_cast<Fn*>(from)));
            static_cast<Fn*>(from)->~Fn();
        },
        [](void* self) noexcept { static_cast<Fn*>(self)->~Fn(); },
    };

    void take(InlineTask& other) noexcept {
        if (!other.ops_) return;
        other.ops_->moveTo(other.storage_, storage_);
        ops_ = std::exchange(other.ops_, nullptr);
    }
    void reset() noexcept {
        if (ops_) std::exchange(ops_, nullptr)->destroy(storage_);
    }

    alignas(std::max_align_t) unsigned char storage_[kCapacity];
    const Ops* ops_ = nullptr;
};

}  // namespace engine
