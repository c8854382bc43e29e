// The spectrum level: once per frame, 100 x the lowest band of the listener's output spectrum
// (128 bands of channel 0, Hamming window), published class-wide for the beat detectors.
#pragma once

#include <vector>

#include "platform/engine/class_info.h"
#include "platform/engine/component.h"

namespace audio_visuals {

class AudioSpectrum : public engine::Component {
    static float level_;  // written only here; the last write of any AudioSpectrum wins

public:
    // The level: 0 until the first sample, then kept until the next, whichever screen is shown.
    static inline const float& spectrumValue = level_;

    static void describe(engine::ClassBuilder<AudioSpectrum>& c);

protected:
    void onFirstFrame() override;  // makes the buffer
    void onFrame() override;

private:
    std::vector<float> spectrumSamples_;  // 128 magnitudes, band 0 lowest; made once, refilled every frame
};

}  // namespace audio_visuals
