// Plays the mixer on the sound device through SDL2 audio; the device's thread mixes in SDL's
// callback. Where no device opens, SDL's dummy driver takes the samples instead. Either runs
// at its own pace (the dummy driver faster than real time), so nothing may use the delivered
// samples as a clock: the frame loop keeps its own.
//
// Wiring: an AudioSystem with mixOnFrameClock false, installAudio(), then this output, and
// closeWhileSilent() each frame; for a copy in a file, a runtime::WavRecorder drained by a frame
// hook (and the device kept open: the file keeps the silences).
#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>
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

    // Main thread, each frame after the frame's sounds started (and the mixer's last reclaim()):
    // closes the device once nothing has sounded for as long as the mixer's recent output holds,
    // so that its readers (the spectrum) see the same silence as with the device open, and opens
    // it again as soon as a voice sounds, which is then heard from its first sample. A closed
    // device has no thread: a silent call spends nothing on its sound (a paused one still wakes
    // for every buffer). Raises std::runtime_error when the device does not open again.
    void closeWhileSilent();
    // Whether the device is open (its thread mixing).
    bool playing() const { return device_ != 0; }

private:
    // Main thread: true when the audio driver and the device are open; otherwise why not in failure.
    bool open(std::string& failure);
    // Main thread: true when the device is open and started; otherwise why not in failure.
    bool openDevice(std::string& failure);
    // The device's thread: fills SDL's buffer with the next mixed frames.
    static void fill(void* self, Uint8* stream, int bytes);

    runtime::Mixer& mixer_;
    SDL_AudioDeviceID device_ = 0;
    std::string driver_;
    std::uint64_t callbackFrames_ = 0;         // frames mixed per callback
    std::optional<std::uint64_t> silentFrom_;  // the recent output's end when the mixer was first found silent
};

}  // namespace host
