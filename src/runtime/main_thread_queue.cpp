/*
 * Collects tasks under a lock and runs them outside it, so a running task may post more without
 * deadlock.
 */
#include "runtime/main_thread_queue.h"

namespace runtime {

void MainThreadQueue::post(std::function<void()> task) { post(engine::InlineTask(std::move(task))); }

void MainThreadQueue::post(engine::InlineTask task) {
    std::lock_guard lock(mutex_);
    pending_.push_back(std::move(task));
}

void MainThreadQueue::drain() {
    {
        std::lock_guard lock(mutex_);
        running_.swap(pending_);
    }
    for (auto& task : running_) task();
    // clear() keeps the capacity for a later swap.
    running_.clear();
}

}  // namespace runtime
