// The beat scale pulse: on each beat this object's local scale moves in a straight line to
// beatScale over timeToBeat seconds; between pulses it eases back towards restScale.
#pragma once

#include "audio_visuals/audio_syncer.h"
#include "platform/engine/routine.h"
#include "platform/engine/types.h"

class AudioSyncScale : public AudioSyncer {
public:
    engine::Vec3 beatScale;
    engine::Vec3 restScale;

    static void describe(engine::ClassBuilder<AudioSyncScale>& c);

    void OnUpdate() override;
    void OnBeat() override;

private:
    engine::Routine MoveToScale(engine::Vec3 _target);
};
