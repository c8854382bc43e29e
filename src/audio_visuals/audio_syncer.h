// The beat detector: each frame it compares the spectrum level with bias and raises a beat
// (onBeat) when the level crosses it, either way, more than timeStep seconds after the last beat.
// The colour and scale pulses derive from it.
#pragma once

#include "platform/engine/class_info.h"
#include "platform/engine/component.h"

namespace audio_visuals {

class AudioSyncer : public engine::Component {
public:
    float bias = 0.0f;            // threshold on the level; a level equal to bias is not above it
    float timeStep = 0.0f;        // seconds that must have passed since the last beat
    float timeToBeat = 0.0f;      // seconds a subclass's pulse takes to reach its beat value
    float restSmoothTime = 0.0f;  // per second: fraction of the way back to rest closed per second

private:
    float previousLevel_ = 0.0f;
    float currentLevel_ = 0.0f;
    float beatTimer_ = 0.0f;  // seconds of frame time since the last beat

protected:
    bool isBeat_ = false;  // a pulse is under way; its routine clears it on arrival

public:
    static void describe(engine::ClassBuilder<AudioSyncer>& c) { describeTiming(c); }

    // Per frame: detection; overrides call this first.
    virtual void onUpdate();
    // On a beat: logs "beat", sets isBeat_, restarts the timer; overrides call this first.
    virtual void onBeat();

protected:
    // The four settings, for subclasses' describe().
    template <class C>
    static void describeTiming(engine::ClassBuilder<C>& c) {
        c.setting("bias", &AudioSyncer::bias);
        c.setting("timeStep", &AudioSyncer::timeStep);
        c.setting("timeToBeat", &AudioSyncer::timeToBeat);
        c.setting("restSmoothTime", &AudioSyncer::restSmoothTime);
    }

private:
    void onFrame() final { onUpdate(); }  // virtual dispatch, so a subclass's onUpdate runs
};

}  // namespace audio_visuals
