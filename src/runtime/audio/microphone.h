// The microphone as the app sees it, over a device that delivers mono samples at the mixer's
// rate: each frame takes in what came, measures its level and stops at the longest recording.
// The headless device is a tone, so a run that records gives the same sound every time.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/microphone.h"
#include "runtime/clock.h"

namespace runtime {

class Runtime;

// A source of microphone samples. Main thread.
class MicrophoneDevice {
public:
    virtual ~MicrophoneDevice() = default;
    // false with the reason in failure when it cannot.
    virtual bool open(int sampleRate, std::string& failure) = 0;
    virtual void close() = 0;
    // Appends the mono samples delivered since the last call (nominally -1..1); false with the
    // reason in failure when the device has failed since it opened (a refusal that came later).
    virtual bool drain(std::vector<float>& into, double frameSeconds, std::string& failure) = 0;
};

// A 440 Hz tone at a quarter of full scale, as many samples each frame as the frame lasted.
class ToneMicrophone final : public MicrophoneDevice {
public:
    bool open(int sampleRate, std::string& failure) override;
    void close() override {}
    bool drain(std::vector<float>& into, double frameSeconds, std::string& failure) override;

private:
    int rate_ = 48000;
    double owed_ = 0.0;  // samples of frames past, not yet whole
    std::uint64_t sample_ = 0;
};

class MicrophoneRecorder final : public engine::Microphone {
public:
    // The device must outlive the recorder.
    MicrophoneRecorder(MicrophoneDevice& device, int sampleRate, engine::Log& log)
        : device_(device), rate_(sampleRate), log_(log) {}

    bool start(double maxSeconds) override;
    void stop() override;
    bool recording() const override { return recording_; }
    float level() const override { return level_; }
    double seconds() const override { return static_cast<double>(samples_.size()) / rate_; }
    std::shared_ptr<engine::AudioClip> take() const override;
    const std::string& failure() const override { return failure_; }

    // Once a frame (a frame hook): takes in what the device delivered.
    void frame(double frameSeconds);

private:
    MicrophoneDevice& device_;
    int rate_;
    engine::Log& log_;
    std::vector<float> samples_, fresh_;
    std::string failure_;
    double maxSeconds_ = 0.0;
    float level_ = 0.0f;
    bool recording_ = false;
};

// Provides the recorder as the runtime's Microphone and feeds it each frame.
void useMicrophone(Runtime& runtime, MicrophoneRecorder& microphone);

}  // namespace runtime
