// The device's microphone, open only while it records. Reached with
// engine().optionalService<Microphone>(). Main thread.
#pragma once

#include <memory>
#include <string>

#include "platform/engine/audio.h"

namespace engine {

class Microphone {
public:
    virtual ~Microphone() = default;
    // Opens the microphone and records from it, anew, until stop() or maxSeconds; false, with a
    // logged warning and failure() saying why, when there is none or it cannot be opened.
    virtual bool start(double maxSeconds) = 0;
    // Closes the microphone at once; what was recorded is kept.
    virtual void stop() = 0;
    virtual bool recording() const = 0;
    // The loudest sample (0..1) of what came in during the last frame.
    virtual float level() const = 0;
    // Seconds recorded so far.
    virtual double seconds() const = 0;
    // The recording as a clip at the mixer's rate; nullptr when nothing was recorded.
    virtual std::shared_ptr<AudioClip> take() const = 0;
    // Why the last start() failed, or why the recording stopped on its own before its end (a
    // browser that asks first refused it, say); empty when neither happened.
    virtual const std::string& failure() const = 0;
};

}  // namespace engine
