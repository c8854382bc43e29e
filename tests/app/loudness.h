// How loud a recorded run was between two app times.
#pragma once

#include <cmath>

#include "runtime/audio/sound_clip.h"

namespace testing_support {

// Root mean square of the left channel between two app times.
inline double loudness(const runtime::SoundClip& sound, double from, double to) {
    const auto samples = sound.stereo();
    double sum = 0.0;
    const auto first = static_cast<std::size_t>(from * sound.sampleRate()),
               last = static_cast<std::size_t>(to * sound.sampleRate());
    for (std::size_t i = first; i < last; ++i) sum += samples[2 * i] * samples[2 * i];
    return std::sqrt(sum / static_cast<double>(last - first));
}

}  // namespace testing_support
