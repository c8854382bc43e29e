/*
 * Pulses the object's scale: each beat restarts the MoveToScale routine from the present scale,
 * and onUpdate() eases back only once that routine has cleared isBeat_.
 */
#include "audio_visuals/audio_sync_scale.h"

namespace audio_visuals {

void AudioSyncScale::describe(engine::ClassBuilder<AudioSyncScale>& c) {
    describeTiming(c);
    c.setting("beatScale", &AudioSyncScale::beatScale);
    c.setting("restScale", &AudioSyncScale::restScale);
    c.routine("MoveToScale", &AudioSyncScale::moveToScale);
}

void AudioSyncScale::onBeat() {
    AudioSyncer::onBeat();
    stopRoutines("MoveToScale");
    startRoutine("MoveToScale", beatScale);
}

engine::Routine AudioSyncScale::moveToScale(engine::Vec3 target) {
    engine::Vec3 current = object().localScale();
    const engine::Vec3 initial = current;
    float elapsed = 0.0f;
    // An object already at the target skips the loop, so its pulse ends without waiting a frame.
    while (!(current == target)) {
        current = engine::lerp(initial, target, elapsed / timeToBeat);
        elapsed += deltaTime();
        object().setLocalScale(current);
        co_yield engine::nextFrame();
    }
    isBeat_ = false;
}

void AudioSyncScale::onUpdate() {
    AudioSyncer::onUpdate();
    // With restSmoothTime 5, a 0.02 s frame closes a tenth of the remaining distance.
    if (!isBeat_) object().setLocalScale(engine::lerp(object().localScale(), restScale, restSmoothTime * deltaTime()));
}

}  // namespace audio_visuals
