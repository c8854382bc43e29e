// SDK events. Handlers are subscribed on the main thread; the SDK raises an event on the thread
// it delivers events on. subscribe() returns a Subscription token: resetting or destroying it
// removes the handler, and once that has returned the handler never runs again.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace ads {

namespace detail {
struct HandlerList {
    virtual ~HandlerList() = default;
    virtual void remove(std::uint64_t id) = 0;
};
}  // namespace detail

// Owns one handler's place in an event. Move-only; outliving the event is harmless.
class Subscription {
public:
    Subscription() = default;
    Subscription(std::weak_ptr<detail::HandlerList> list, std::uint64_t id) : list_(std::move(list)), id_(id) {}
    Subscription(Subscription&& other) noexcept : list_(std::move(other.list_)), id_(std::exchange(other.id_, 0)) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            reset();
            list_ = std::move(other.list_);
            id_ = std::exchange(other.id_, 0);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { reset(); }

    // Removes the handler; waits for a raise of the event that is running it on another thread.
    void reset() {
        if (auto list = list_.lock()) list->remove(id_);
        list_.reset();
        id_ = 0;
    }

private:
    std::weak_ptr<detail::HandlerList> list_;
    std::uint64_t id_ = 0;
};

template <class... Args>
class Event {
public:
    using Handler = std::function<void(const Args&...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    [[nodiscard]] Subscription subscribe(Handler handler) {
        std::lock_guard lock(list_->mutex);
        const std::uint64_t id = list_->nextId++;
        list_->handlers.emplace_back(id, std::move(handler));
        return Subscription(list_, id);
    }

    // Calls every handler in the order they were subscribed, one raise at a time. A handler must
    // not subscribe to, unsubscribe from or raise the event that is running it.
    void raise(const Args&... args) const {
        std::lock_guard lock(list_->mutex);
        for (auto& [id, handler] : list_->handlers) handler(args...);
    }

    std::size_t handlerCount() const {
        std::lock_guard lock(list_->mutex);
        return list_->handlers.size();
    }

private:
    struct List final : detail::HandlerList {
        void remove(std::uint64_t id) override {
            std::lock_guard lock(mutex);
            std::erase_if(handlers, [id](const auto& entry) { return entry.first == id; });
        }
        std::mutex mutex;
        std::vector<std::pair<std::uint64_t, Handler>> handlers;
        std::uint64_t nextId = 1;
    };
    std::shared_ptr<List> list_ = std::make_shared<List>();
};

}  // namespace ads
