/*
 * Plays one main clip and overlapping one-shots on the shared mixer. Both go through startVoice(),
 * which returns an empty voice id when there is no mixer or the clip does not suit it. onCreate()
 * has to come first, as it looks the mixer up; without one, only the flag and the one-shot list
 * change.
 */
#include "runtime/audio/audio_source.h"

#include "checked_json/checked_json.h"

namespace runtime {

void RuntimeAudioSource::describe(engine::ClassBuilder<RuntimeAudioSource>& c) {
    c.setting("clip", &RuntimeAudioSource::clip);
    c.setting("volume", &RuntimeAudioSource::volume);
    c.setting("loop", &RuntimeAudioSource::loop);
    c.setting("playOnCreate", &RuntimeAudioSource::playOnCreate);
    c.operation("play", &RuntimeAudioSource::play);
    c.operation("stop", &RuntimeAudioSource::stop);
}

void RuntimeAudioSource::onCreate() {
    mixer_ = engine().optionalService<Mixer>();  // nullptr without an audio system: silent
    if (playOnCreate) play();
}

void RuntimeAudioSource::onDestroy() {
    stop();
    // stop() ends only the main voice, so one-shots still sounding are ended here.
    if (mixer_)
        for (Mixer::VoiceId v : oneShotVoices_) mixer_->stop(v);
}

Mixer::VoiceId RuntimeAudioSource::startVoice(const std::shared_ptr<engine::AudioClip>& sound, float gain,
                                              bool repeat) {
    auto samples = std::dynamic_pointer_cast<const SoundClip>(sound);
    if (!mixer_ || !samples || samples->frames() == 0) return {};  // a test's stand-in clip is silent
    // Nothing is resampled here: a 44100 Hz clip on a 48000 Hz mixer is refused with a warning.
    if (samples->sampleRate() != mixer_->sampleRate()) {
        log().warning("AudioSource on " + checked_json::quotedName(object().name()) + ": clip " + sound->name() +
                      " is not at the output's sample rate; not played");
        return {};
    }
    const Mixer::VoiceId voice = mixer_->start(std::move(samples), gain, repeat);
    if (!mixer_->sounding(voice))
        log().warning("AudioSource on " + checked_json::quotedName(object().name()) + ": every voice is busy; " +
                      sound->name() + " not played");
    return voice;
}

void RuntimeAudioSource::play() {
    if (!clip) {
        log().warning("AudioSource on " + checked_json::quotedName(object().name()) + ": play without a clip");
        return;
    }
    stop();
    voice_ = startVoice(clip, volume, loop);
    playing_ = true;
}

void RuntimeAudioSource::stop() {
    if (mixer_) mixer_->stop(voice_);
    voice_ = {};
    playing_ = false;
}

// With a mixer the voice itself answers, so a clip that has run out reads as stopped although
// playing_ is still true.
bool RuntimeAudioSource::isPlaying() const { return mixer_ ? mixer_->sounding(voice_) : playing_; }

void RuntimeAudioSource::playOneShot(const std::shared_ptr<engine::AudioClip>& oneShot, float volumeScale) {
    if (!oneShot) {
        log().warning("AudioSource on " + checked_json::quotedName(object().name()) +
                      ": one-shot play of an empty clip refused");
        return;
    }
    // Noted before the mixer check, so unheard plays are listed too; volume 0.5 with scale 0.5
    // gives 0.25.
    oneShots_.push_back({oneShot, volume * volumeScale});
    if (!mixer_) return;
    // Forgets ended voices first, so the list holds little beyond what still sounds.
    std::erase_if(oneShotVoices_, [this](Mixer::VoiceId v) { return !mixer_->sounding(v); });
    oneShotVoices_.push_back(startVoice(oneShot, volume * volumeScale, false));
}

}  // namespace runtime
