// The audio-reactive visuals' component classes.
#pragma once

#include "platform/engine/class_info.h"

namespace audio_visuals {

// Registers AudioSpectrum, AudioSyncer, AudioSyncColor and AudioSyncScale.
void addClasses(engine::ClassRegistry& classes);

}  // namespace audio_visuals
