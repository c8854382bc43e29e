// Plays the mixer on the sound device through SDL2 audio; the device's thread mixes in SDL's
// callback. Where no device opens, SDL's dummy driver takes the samples instead. Either runs
// at its own pace (the dummy driver faster than real time), so nothing may use the delivered
// samples as a clock: the frame loop keeps its own.
//
// Wiring: an AudioSystem with mixOnFrameClock false, installAudio(), then this output; for a
// copy in a file, a runtime::WavRecorder drained by a frame hook.
#pragma once

#include <SDL.h>

#include <string>

#include "platform/engine/services.h"
#include "runtime/audio/mixer.h"

namespace host {

class SdlAudioOutput {
public:
    // Main thread. Opens a stereo float device at the mixer's rate and starts it, falling back to
    // the dummy driver with a logged warning; raises std::runtime_error when not even that opens.
    SdlAudioOutput(runtime::Mixer& mixer, engine::Log& log);
    // Main thread. Closes the device; the callback never runs after it returns.
    ~SdlAudioOutput();
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    // The audio driver in use.
    const std::string& driver() const { return driver_; }

private:
    // Main thread: true when the device is open; otherwise why not in failure.
    bool open(std::string& failure);
    // The device's thread: fills SDL's buffer with the next mixed frames.
    static void fill(void* self, Uint8* stream, int bytes);

    runtime::Mixer& mixer_;
    SDL_AudioDeviceID device_ = 0;
    std::string driver_;
};

}  // namespace host
