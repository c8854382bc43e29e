// Sound: clips, sources that play them, and the listener that mixes every source.
#pragma once

#include <memory>
#include <span>
#include <string>

#include "platform/engine/component.h"

namespace engine {

// A sound loaded once, at the output's sample rate.
class AudioClip {
public:
    virtual ~AudioClip() = default;
    // Where it was loaded from, for messages.
    virtual const std::string& name() const = 0;
    // Length in seconds.
    virtual double seconds() const = 0;
};

// Plays clips on its object. All calls run on the main thread.
class AudioSource : public Component {
public:
    // Plays the clip once over whatever the source is playing, at volume x volumeScale.
    // An empty clip is refused with a logged warning and plays nothing.
    virtual void playOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale) = 0;
    // Plays the source's own clip from its start (again, if it is playing).
    virtual void play() = 0;
    // Stops the source's own clip; one-shots play out.
    virtual void stop() = 0;
    // Whether the source's own clip is sounding.
    virtual bool isPlaying() const = 0;
};

// Windows over the M = 2N samples of a spectrum, n = 0..M-1, in their periodic form:
//   Rectangular     1
//   Triangle        1 - |2n/M - 1|
//   Hamming         0.54 - 0.46 cos(2πn/M)
//   Hann            0.5 - 0.5 cos(2πn/M)
//   Blackman        0.42 - 0.5 cos(2πn/M) + 0.08 cos(4πn/M)
//   BlackmanHarris  0.35875 - 0.48829 cos(2πn/M) + 0.14128 cos(4πn/M) - 0.01168 cos(6πn/M)
enum class FftWindow { Rectangular, Triangle, Hamming, Hann, Blackman, BlackmanHarris };

// The mix of every playing source, as the listener hears it. Main thread.
class AudioListener {
public:
    virtual ~AudioListener() = default;
    // Fills bands with the magnitude spectrum of one output channel (0 left, 1 right), lowest
    // band first; N = bands.size() bands from a real transform of the most recent M = 2N output
    // samples of that channel, times the window. Band k is bin k of that transform, k·rate/M Hz:
    //   bands[k] = |Σ w(n)·x(n)·e^(-2πi·kn/M)| / Σ w(n)
    // so a constant level c reads |c| in band 0, and a sine of amplitude A centred on band k
    // (away from band 0 and band N by more than the window's main lobe) reads A/2 there:
    // a full-scale sine reads 0.5. Samples from before the output started count as silence.
    // Raises std::invalid_argument for another channel or more bands than the output keeps.
    virtual void getOutputSpectrum(std::span<float> bands, int channel, FftWindow window) = 0;
};

}  // namespace engine
