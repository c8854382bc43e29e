/*
 * Samples the listener's spectrum each frame into a buffer sized on the first frame.
 */
#include "audio_visuals/audio_spectrum.h"

#include "platform/engine/audio.h"

namespace audio_visuals {

float AudioSpectrum::level_ = 0.0f;

void AudioSpectrum::describe(engine::ClassBuilder<AudioSpectrum>&) {}

void AudioSpectrum::onFirstFrame() { spectrumSamples_.assign(128, 0.0f); }

void AudioSpectrum::onFrame() {
    engine().service<engine::AudioListener>().getOutputSpectrum(spectrumSamples_, 0, engine::FftWindow::Hamming);
    // A magnitude of 0.02 gives level 2.
    if (!spectrumSamples_.empty()) level_ = spectrumSamples_[0] * 100.0f;
}

}  // namespace audio_visuals
