// The beat colour pulse: on each beat the Image on this object moves in a straight line to a
// randomly drawn beatColors entry over timeToBeat seconds; between pulses its colour eases
// back towards restColor.
#pragma once

#include <vector>

#include "audio_visuals/audio_syncer.h"
#include "platform/engine/routine.h"
#include "platform/engine/types.h"
#include "platform/engine/widgets.h"

namespace audio_visuals {

class AudioSyncColor : public AudioSyncer {
public:
    std::vector<engine::Color> beatColors;  // may be empty: every beat pulses to white
    engine::Color restColor;

    static void describe(engine::ClassBuilder<AudioSyncColor>& c);

    void onUpdate() override;
    void onBeat() override;

protected:
    // The first-frame call: finds the Image. An object without one gets a logged warning; its
    // beats are still detected and logged, and the colour steps are skipped.
    void onFirstFrame() override;

private:
    engine::Color randomBeatColor();
    engine::Routine moveToColor(engine::Color target);

    int colorIndex_ = 0;
    // On this component's own object, so it lives exactly as long as this component does.
    engine::Image* image_ = nullptr;
};

}  // namespace audio_visuals
