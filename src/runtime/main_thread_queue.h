// Work handed to the frame loop by other threads; drained at the start of each frame.
#pragma once

#include <functional>
#include <mutex>
#include <vector>

#include "platform/engine/inline_task.h"
#include "platform/engine/services.h"

namespace runtime {

class MainThreadQueue final : public engine::MainThread {
public:
    // Any thread. The std::function is kept inside an inline task (it allocates its own captures).
    void post(std::function<void()> task) override;
    // Any thread. Allocates nothing once the queue has grown to its peak length.
    void post(engine::InlineTask task) override;
    // Main thread: runs every task posted before the call, in order. Tasks posted while it
    // runs wait for the next drain.
    void drain();

private:
    std::mutex mutex_;
    std::vector<engine::InlineTask> pending_;
    std::vector<engine::InlineTask> running_;  // reused so a steady drain allocates nothing
};

}  // namespace runtime
