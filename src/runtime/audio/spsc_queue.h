// A fixed-size queue from one thread to one other, without locks or allocation after construction.
#pragma once

#include <atomic>
#include <cstddef>
#include <optional>
#include <type_traits>
#include <vector>

namespace runtime {

template <class T>
class SpscQueue {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    explicit SpscQueue(std::size_t capacity) : items_(capacity + 1) {}

    // Producer thread. False when the queue is full; the item is not added.
    bool push(const T& item) {
        const std::size_t tail = tail_.load(std::memory_order_relaxed);
        const std::size_t next = advance(tail);
        if (next == head_.load(std::memory_order_acquire)) return false;
        items_[tail] = item;
        tail_.store(next, std::memory_order_release);
        return true;
    }

    // Consumer thread. The oldest item, or nullopt when the queue is empty.
    std::optional<T> pop() {
        const std::size_t head = head_.load(std::memory_order_relaxed);
        if (head == tail_.load(std::memory_order_acquire)) return std::nullopt;
        T item = items_[head];
        head_.store(advance(head), std::memory_order_release);
        return item;
    }

private:
    std::size_t advance(std::size_t i) const { return i + 1 == items_.size() ? 0 : i + 1; }

    std::vector<T> items_;  // one slot stays free to tell full from empty
    std::atomic<std::size_t> head_{0};
    std::atomic<std::size_t> tail_{0};
};

}  // namespace runtime
