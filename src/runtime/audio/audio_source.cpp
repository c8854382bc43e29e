#include "runtime/audio/audio_source.h"

namespace runtime {

void RuntimeAudioSource::describe(engine::ClassBuilder<RuntimeAudioSource>& c) {
    c.setting("clip", &RuntimeAudioSource::clip);
    c.setting("volume", &RuntimeAudioSource::volume);
    c.setting("loop", &RuntimeAudioSource::loop);
    c.setting("playOnCreate", &RuntimeAudioSource::playOnCreate);
    c.operation("play", &RuntimeAudioSource::play);
    c.operation("stop", &RuntimeAudioSource::stop);
}

void RuntimeAudioSource::playOneShot(const std::shared_ptr<engine::AudioClip>& oneShot, float volumeScale) {
    if (!oneShot) {
        log().warning("AudioSource on \"" + object().name() + "\": one-shot play of an empty clip refused");
        return;
    }
    oneShots_.push_back({oneShot, volume * volumeScale});
}

}  // namespace runtime
