// The mixer's output to the page's sound device. The mixer runs on the frame clock on the main
// thread (there are no threads here); after each frame the frames mixed since the last one are
// posted to the page's worklet. Until a user gesture lets the page play sound they are dropped
// there, while the mix, the spectrum and the beats go on as with sound.
#pragma once

#include <cstdint>
#include <vector>

#include "runtime/audio/recent_samples.h"

namespace host {

class WebAudioOutput {
public:
    // output: the mixer's recent samples, read on the main thread (with the spectrum).
    WebAudioOutput(runtime::RecentSamples& output, int sampleRate);

    // Main thread, after each frame: posts what was mixed since the last call. Mixing further
    // ahead than the output keeps loses the oldest frames.
    void post();

private:
    runtime::RecentSamples& output_;
    std::uint64_t next_;
    std::vector<float> left_, right_;  // one channel each, reused
    std::vector<float> block_;         // interleaved, reused
};

}  // namespace host
