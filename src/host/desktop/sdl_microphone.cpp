/*
 * Each successful open() holds one start of SDL's audio subsystem and one device until close(),
 * while drain() moves the samples queued so far to the caller.
 */
#include "host/desktop/sdl_microphone.h"

#include <array>

namespace host {

bool SdlMicrophone::open(int sampleRate, std::string& failure) {
    close();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        failure = SDL_GetError();
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = sampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 1024;  // a callback of none: SDL queues what it captures
    SDL_AudioSpec have{};
    device_ = SDL_OpenAudioDevice(nullptr, 1, &want, &have, 0);  // no changes allowed: SDL converts
    if (device_ == 0) {
        failure = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SdlMicrophone::close() {
    // Stops a repeated close(): SDL counts subsystem starts, so an extra quit would undo one held
    // elsewhere.
    if (device_ == 0) return;
    SDL_CloseAudioDevice(device_);
    device_ = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlMicrophone::drain(std::vector<float>& into, double, std::string&) {
    std::array<float, 1024> block{};
    // Appends until the queue is empty: 1500 queued samples take two passes, 1024 and then 476.
    while (const Uint32 bytes = SDL_DequeueAudio(device_, block.data(), sizeof block))
        into.insert(into.end(), block.begin(), block.begin() + bytes / sizeof(float));
    return true;
}

}  // namespace host
