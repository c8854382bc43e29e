// Where frame times come from: a fixed step in tests and headless runs, real time in the app.
#pragma once

#include <chrono>

namespace runtime {

class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since the previous frame; called once per frame.
    virtual float nextFrameSeconds() = 0;
};

class FixedStepClock final : public Clock {
public:
    explicit FixedStepClock(float seconds) : step_(seconds) {}
    float nextFrameSeconds() override { return step_; }
    void setStep(float seconds) { step_ = seconds; }

private:
    float step_;
};

// Real time, capped so a stall (a debugger, a dragged window) does not become one huge frame.
class SteadyClock final : public Clock {
public:
    float nextFrameSeconds() override {
        const auto now = std::chrono::steady_clock::now();
        const bool first = last_ == std::chrono::steady_clock::time_point{};
        const float seconds = first ? 0.0f : std::chrono::duration<float>(now - last_).count();
        last_ = now;
        return seconds < kMaxFrameSeconds ? seconds : kMaxFrameSeconds;
    }

private:
    static constexpr float kMaxFrameSeconds = 0.25f;
    std::chrono::steady_clock::time_point last_{};
};

}  // namespace runtime
