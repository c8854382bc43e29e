// The runtime's sound: one mixer of every playing source, its recent output, and the listener's
// spectrum over it. In tests and headless runs the frame clock advances the mixer on the main
// thread, so the same frames always hear the same samples; in the app a sound device mixes.
#pragma once

#include <cstdint>
#include <vector>

#include "runtime/audio/mixer.h"
#include "runtime/audio/output_spectrum.h"
#include "runtime/audio/recent_samples.h"

namespace runtime {

class Runtime;

struct AudioSettings {
    int sampleRate = 48000;            // frames per second; clips are resampled to it at load
    bool mixOnFrameClock = true;       // false when a sound device calls Mixer::mix itself
    std::size_t recentFrames = 16384;  // output kept for the spectrum (up to half as many bands) and recorders
};

class AudioSystem {
public:
    explicit AudioSystem(AudioSettings settings = {});

    const AudioSettings& settings() const { return settings_; }
    Mixer& mixer() { return mixer_; }
    RecentSamples& recent() { return recent_; }
    engine::AudioListener& listener() { return spectrum_; }

    // Main thread, at the start of each frame: takes back finished voices and, on the frame
    // clock, mixes every frame of output up to appSeconds.
    void advanceTo(double appSeconds);

private:
    AudioSettings settings_;
    RecentSamples recent_;
    Mixer mixer_;
    OutputSpectrum spectrum_;
    std::vector<float> block_;  // one block of mixed output, reused
    std::int64_t mixedFrames_ = 0;
};

// Provides the listener (engine::AudioListener) and the mixer (runtime::Mixer, which audio
// sources look up when they are created) and advances the audio at the start of every frame.
// Call before scenes load; audio must outlive the runtime.
void installAudio(Runtime& runtime, AudioSystem& audio);

}  // namespace runtime
