/*
 * Finds beats by comparing the last two level samples with bias.
 */
#include "audio_visuals/audio_syncer.h"

#include "audio_visuals/audio_spectrum.h"

namespace audio_visuals {

void AudioSyncer::onUpdate() {
    previousLevel_ = currentLevel_;
    currentLevel_ = AudioSpectrum::spectrumValue;
    // With bias 10, 12 then 10 is a fall; 10 then 12 is a rise, caught below.
    if (previousLevel_ > bias && currentLevel_ <= bias && beatTimer_ > timeStep) onBeat();
    if (previousLevel_ <= bias && currentLevel_ > bias && beatTimer_ > timeStep) onBeat();
    beatTimer_ += deltaTime();
}

void AudioSyncer::onBeat() {
    log().info("beat");
    isBeat_ = true;
    beatTimer_ = 0.0f;
}

}  // namespace audio_visuals
