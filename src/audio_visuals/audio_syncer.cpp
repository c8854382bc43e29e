#include "audio_visuals/audio_syncer.h"

#include "audio_visuals/audio_spectrum.h"

void AudioSyncer::OnUpdate() {
    previousLevel = currentLevel;
    currentLevel = AudioSpectrum::spectrumValue;
    if (previousLevel > bias && currentLevel <= bias && beatTimer > timeStep) OnBeat();
    if (previousLevel <= bias && currentLevel > bias && beatTimer > timeStep) OnBeat();
    beatTimer += deltaTime();
}

void AudioSyncer::OnBeat() {
    log().info("beat");
    isBeat = true;
    beatTimer = 0.0f;
}
