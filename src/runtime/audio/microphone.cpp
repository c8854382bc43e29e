/*
 * Turns a device's samples into a recording that can be taken as a clip. While a recording runs, a
 * frame hook drains the device once a frame into a scratch buffer, keeps what still fits and
 * measures the level. Reaching the length asked for or a failing device ends it through the same
 * stop() a caller uses.
 */
#include "runtime/audio/microphone.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "runtime/audio/sound_clip.h"
#include "runtime/runtime.h"

namespace runtime {

bool ToneMicrophone::open(int sampleRate, std::string&) {
    rate_ = sampleRate;
    owed_ = 0.0;
    return true;
}

bool ToneMicrophone::drain(std::vector<float>& into, double frameSeconds, std::string&) {
    // The fraction of a sample is carried over, so rounding never drifts: at 48000 Hz a frame of
    // 0.0101 s owes 484.8 samples, gives 484 and leaves 0.8 for the next.
    owed_ += frameSeconds * rate_;
    const auto whole = static_cast<std::uint64_t>(owed_);
    owed_ -= static_cast<double>(whole);
    for (std::uint64_t i = 0; i < whole; ++i, ++sample_)
        into.push_back(0.25f * static_cast<float>(
                                   std::sin(2.0 * std::numbers::pi * 440.0 * static_cast<double>(sample_) / rate_)));
    return true;
}

bool MicrophoneRecorder::start(double maxSeconds) {
    // Closes a device still recording before it is opened again. The earlier recording is dropped
    // even if opening then fails.
    stop();
    samples_.clear();
    failure_.clear();
    if (!device_.open(rate_, failure_)) {
        log_.warning(fmt::format("microphone: cannot be opened ({})", failure_));
        return false;
    }
    maxSeconds_ = maxSeconds;
    recording_ = true;
    return true;
}

void MicrophoneRecorder::stop() {
    if (!recording_) return;
    device_.close();
    // The samples stay, so take() and seconds() still answer for the finished recording.
    recording_ = false;
    level_ = 0.0f;
}

void MicrophoneRecorder::frame(double frameSeconds) {
    if (!recording_) return;
    fresh_.clear();
    if (!device_.drain(fresh_, frameSeconds, failure_)) {
        log_.warning(fmt::format("microphone: cannot be used ({})", failure_));
        stop();
        return;
    }
    const auto most = static_cast<std::size_t>(maxSeconds_ * rate_);
    // The inner min keeps the unsigned subtraction from wrapping. With room for 48000 samples and
    // 47900 held, 100 of 480 fresh ones are kept.
    const std::size_t kept = std::min(most - std::min(samples_.size(), most), fresh_.size());
    samples_.insert(samples_.end(), fresh_.begin(), fresh_.begin() + static_cast<std::ptrdiff_t>(kept));
    float level = 0.0f;
    for (const float s : fresh_) level = std::max(level, std::min(1.0f, std::fabs(s)));
    level_ = level;
    if (samples_.size() >= most) stop();  // the longest recording reached
}

std::shared_ptr<engine::AudioClip> MicrophoneRecorder::take() const {
    if (samples_.empty()) return nullptr;
    // The clip gets its own copy, so a recording in progress can go on growing.
    return std::make_shared<SoundClip>("the microphone's recording", rate_, 1, samples_);
}

void useMicrophone(Runtime& runtime, MicrophoneRecorder& microphone) {
    runtime.provide<engine::Microphone>(microphone);
    runtime.addFrameHook([&runtime, &microphone] { microphone.frame(runtime.time().deltaTime()); });
}

}  // namespace runtime
