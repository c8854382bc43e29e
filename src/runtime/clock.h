// Where frame times come from: a fixed step in tests and headless runs, real time in the app.
#pragma once

#include <chrono>
#include <cmath>
#include <ctime>

namespace runtime {

class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since the previous frame; called once per frame.
    virtual float nextFrameSeconds() = 0;
    // Seconds since the first frame, stalls counted in full, as of the latest nextFrameSeconds().
    virtual double elapsedSeconds() const = 0;
    // Seconds since local midnight (0 up to 86400) as of the latest nextFrameSeconds().
    virtual double secondsIntoDay() const = 0;
};

inline constexpr double kSecondsPerDay = 86400.0;

// Every frame the same step; the day starts at a fixed time, so replays read the same clock.
class FixedStepClock final : public Clock {
public:
    static constexpr double kNoon = 12 * 3600.0;
    explicit FixedStepClock(float seconds, double startSecondsIntoDay = kNoon)
        : step_(seconds), startOfRun_(startSecondsIntoDay) {}
    float nextFrameSeconds() override {
        elapsed_ += static_cast<double>(step_);
        return step_;
    }
    double elapsedSeconds() const override { return elapsed_; }
    double secondsIntoDay() const override { return std::fmod(startOfRun_ + elapsed_, kSecondsPerDay); }
    void setStep(float seconds) { step_ = seconds; }

private:
    float step_;
    double startOfRun_;
    double elapsed_ = 0.0;
};

// Real time, capped so a stall (a debugger, a dragged window) does not become one huge frame.
class SteadyClock final : public Clock {
public:
    float nextFrameSeconds() override {
        const auto now = std::chrono::steady_clock::now();
        const bool first = last_ == std::chrono::steady_clock::time_point{};
        const float seconds = first ? 0.0f : std::chrono::duration<float>(now - last_).count();
        if (first) first_ = now;
        last_ = now;
        elapsed_ = std::chrono::duration<double>(now - first_).count();
        secondsIntoDay_ = localSecondsIntoDay();
        return seconds < kMaxFrameSeconds ? seconds : kMaxFrameSeconds;
    }
    double elapsedSeconds() const override { return elapsed_; }
    double secondsIntoDay() const override { return secondsIntoDay_; }

private:
    static double localSecondsIntoDay() {
        const auto now = std::chrono::system_clock::now();
        const std::time_t whole = std::chrono::system_clock::to_time_t(now);
        std::tm local{};
        localtime_r(&whole, &local);
        const double fraction =
            std::chrono::duration<double>(now - std::chrono::system_clock::from_time_t(whole)).count();
        return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + fraction;
    }

    static constexpr float kMaxFrameSeconds = 0.25f;
    std::chrono::steady_clock::time_point first_{}, last_{};
    double elapsed_ = 0.0;
    double secondsIntoDay_ = 0.0;
};

}  // namespace runtime
