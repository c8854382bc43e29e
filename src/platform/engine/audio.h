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
    virtual void play() = 0;
    virtual void stop() = 0;
    virtual bool isPlaying() const = 0;
};

enum class FftWindow { Rectangular, Triangle, Hamming, Hann, Blackman, BlackmanHarris };

// The mix of every playing source, as the listener hears it. Main thread.
class AudioListener {
public:
    virtual ~AudioListener() = default;
    // Fills bands with the magnitude spectrum of one output channel, lowest band first;
    // the number of bands is bands.size().
    virtual void getOutputSpectrum(std::span<float> bands, int channel, FftWindow window) = 0;
};

}  // namespace engine
