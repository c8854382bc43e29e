#include "audio_visuals/audio_spectrum.h"

#include "platform/engine/audio.h"

float AudioSpectrum::level = 0.0f;

void AudioSpectrum::describe(engine::ClassBuilder<AudioSpectrum>&) {}

void AudioSpectrum::onFirstFrame() { spectrumSamples.assign(128, 0.0f); }

void AudioSpectrum::onFrame() {
    engine().service<engine::AudioListener>().getOutputSpectrum(spectrumSamples, 0, engine::FftWindow::Hamming);
    if (!spectrumSamples.empty()) level = spectrumSamples[0] * 100.0f;
}
