// The beat scale pulse: on each beat this object's local scale moves in a straight line to
// beatScale over timeToBeat seconds; between pulses it eases back towards restScale.
#pragma once

#include "audio_visuals/audio_syncer.h"
#include "platform/engine/routine.h"
#include "platform/engine/types.h"

namespace audio_visuals {

class AudioSyncScale : public AudioSyncer {
public:
    engine::Vec3 beatScale;
    engine::Vec3 restScale;

    static void describe(engine::ClassBuilder<AudioSyncScale>& c);

    void onUpdate() override;
    void onBeat() override;

private:
    engine::Routine moveToScale(engine::Vec3 target);
};

}  // namespace audio_visuals
