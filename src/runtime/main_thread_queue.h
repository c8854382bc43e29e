// Work handed to the frame loop by other threads; drained at the start of each frame.
#pragma once

#include <functional>
#include <mutex>
#include <vector>

#include "platform/engine/services.h"

namespace runtime {

class MainThreadQueue final : public engine::MainThread {
public:
    // Any thread.
    void post(std::function<void()> task) override;
    // Main thread: runs every task posted before the call, in order. Tasks posted while it
    // runs wait for the next drain.
    void drain();

private:
    std::mutex mutex_;
    std::vector<std::function<void()>> pending_;
    std::vector<std::function<void()>> running_;  // reused so a steady drain allocates nothing
};

}  // namespace runtime
