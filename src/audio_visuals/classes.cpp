/*
 * Registers the spectrum sampler, the plain beat detector and the two pulses derived from it, each
 * under a string equal to its C++ class name.
 */
#include "audio_visuals/classes.h"

#include "audio_visuals/audio_spectrum.h"
#include "audio_visuals/audio_sync_color.h"
#include "audio_visuals/audio_sync_scale.h"
#include "audio_visuals/audio_syncer.h"

namespace audio_visuals {

void addClasses(engine::ClassRegistry& classes) {
    classes.add<AudioSpectrum>("AudioSpectrum");
    classes.add<AudioSyncer>("AudioSyncer");
    classes.add<AudioSyncColor>("AudioSyncColor");
    classes.add<AudioSyncScale>("AudioSyncScale");
}

}  // namespace audio_visuals
