// The desktop's microphone: SDL's default capture device, mono floats at the mixer's rate, taken
// from SDL's queue each frame (no callback, no thread of ours). Open only while recording.
#pragma once

#include <SDL.h>

#include "runtime/audio/microphone.h"

namespace host {

class SdlMicrophone final : public runtime::MicrophoneDevice {
public:
    ~SdlMicrophone() override { close(); }
    bool open(int sampleRate, std::string& failure) override;
    void close() override;
    bool drain(std::vector<float>& into, double frameSeconds, std::string& failure) override;

private:
    SDL_AudioDeviceID device_ = 0;
};

}  // namespace host
