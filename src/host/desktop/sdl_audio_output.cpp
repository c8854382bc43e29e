#include "host/desktop/sdl_audio_output.h"

#include <filesystem>
#include <span>
#include <stdexcept>

namespace host {

namespace {
constexpr Uint16 kBufferFrames = 1024;  // about 21 ms at 48 kHz
}

SdlAudioOutput::SdlAudioOutput(runtime::Mixer& mixer, engine::Log& log) : mixer_(mixer) {
    std::string failure;
    if (!open(failure)) {
        log.warning("audio: no sound device (" + failure + "); playing to SDL's dummy driver");
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        if (!open(failure)) throw std::runtime_error("audio: not even SDL's dummy driver opens: " + failure);
    }
}

SdlAudioOutput::~SdlAudioOutput() {
    if (device_ != 0) SDL_CloseAudioDevice(device_);  // waits for a running callback to return
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioOutput::closeWhileSilent() {
    if (mixer_.anySounding()) {
        silentFrom_.reset();
        std::string failure;
        // The voice's start waits in the mixer's queue for the new device's first callback.
        if (device_ == 0 && !openDevice(failure))
            throw std::runtime_error("audio: the device does not open again: " + failure);
        return;
    }
    if (device_ == 0) return;
    const std::uint64_t end = mixer_.recent().end();
    if (!silentFrom_) silentFrom_ = end;
    // The callback that ended the last voice may publish its block after silentFrom_: one more.
    if (end - *silentFrom_ < mixer_.recent().capacity() + callbackFrames_) return;
    SDL_CloseAudioDevice(device_);  // returns once no callback runs
    device_ = 0;
}

bool SdlAudioOutput::open(std::string& failure) {
    // Without sound devices ALSA can only fail, printing lines of its own: the sound servers then,
    // else SDL's dummy driver below.
    std::error_code ignored;
    if (!SDL_GetHint(SDL_HINT_AUDIODRIVER) && !std::filesystem::exists("/dev/snd", ignored))
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "pipewire,pulseaudio");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        failure = SDL_GetError();
        return false;
    }
    if (openDevice(failure)) return true;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
}

bool SdlAudioOutput::openDevice(std::string& failure) {
    SDL_AudioSpec want{};
    want.freq = mixer_.sampleRate();
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = kBufferFrames;
    want.callback = &SdlAudioOutput::fill;
    want.userdata = this;
    SDL_AudioSpec have{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);  // no changes allowed: SDL converts
    if (device_ == 0) {
        failure = SDL_GetError();
        return false;
    }
    driver_ = SDL_GetCurrentAudioDriver();
    callbackFrames_ = have.samples;
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SdlAudioOutput::fill(void* self, Uint8* stream, int bytes) {
    auto* samples = reinterpret_cast<float*>(stream);
    static_cast<SdlAudioOutput*>(self)->mixer_.mix(
        std::span<float>(samples, static_cast<std::size_t>(bytes) / sizeof(float)));
}

}  // namespace host
