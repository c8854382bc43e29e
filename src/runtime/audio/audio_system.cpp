/*
 * Offers the listener and mixer as services and, when the frame clock drives the sound, mixes up
 * to the app's time on each frame.
 */
#include "runtime/audio/audio_system.h"

#include <algorithm>
#include <cmath>

#include "runtime/runtime.h"

namespace runtime {

namespace {
constexpr std::size_t kBlockFrames = 1024;
}

AudioSystem::AudioSystem(AudioSettings settings)
    : settings_(settings),
      recent_(settings.recentFrames),
      mixer_(settings.sampleRate, recent_),
      spectrum_(recent_),
      block_(2 * kBlockFrames) {}

void AudioSystem::advanceTo(double appSeconds) {
    mixer_.reclaim();
    if (!settings_.mixOnFrameClock) return;
    // Worked out from total time, so rounding errors do not add up: at 48000 Hz, 0.05 s is 2400
    // frames, mixed as 1024, 1024 and 352.
    const auto target = static_cast<std::int64_t>(std::llround(appSeconds * settings_.sampleRate));
    while (mixedFrames_ < target) {
        const auto frames = static_cast<std::size_t>(std::min<std::int64_t>(target - mixedFrames_, kBlockFrames));
        mixer_.mix(std::span<float>(block_).first(2 * frames));
        mixedFrames_ += static_cast<std::int64_t>(frames);
    }
}

void installAudio(Runtime& runtime, AudioSystem& audio) {
    runtime.provide<engine::AudioListener>(audio.listener());
    runtime.provide<Mixer>(audio.mixer());
    // The hook holds references, so audio must outlive the runtime's last frame.
    runtime.addFrameHook([&runtime, &audio] { audio.advanceTo(runtime.time().now()); });
}

}  // namespace runtime
