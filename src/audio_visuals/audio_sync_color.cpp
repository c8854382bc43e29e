/*
 * Turns beats into colour. onBeat() restarts the MoveToColor routine, which drives the Image to
 * the target and then clears isBeat_; onUpdate() eases towards restColor only while that flag is
 * down, so the two do not compete for the colour.
 */
#include "audio_visuals/audio_sync_color.h"

namespace audio_visuals {

void AudioSyncColor::describe(engine::ClassBuilder<AudioSyncColor>& c) {
    describeTiming(c);
    c.setting("beatColors", &AudioSyncColor::beatColors);
    c.setting("restColor", &AudioSyncColor::restColor);
    c.routine("MoveToColor", &AudioSyncColor::moveToColor);
}

void AudioSyncColor::onFirstFrame() {
    image_ = object().getComponent<engine::Image>();
    if (!image_)
        log().warning("AudioSyncColor on \"" + object().name() + "\": no Image on the object; nothing to colour");
}

void AudioSyncColor::onBeat() {
    AudioSyncer::onBeat();
    const engine::Color c = randomBeatColor();
    // Ends a pulse still running, so that two routines never pull the Image apart; the new one
    // starts from the colour reached.
    stopRoutines("MoveToColor");
    startRoutine("MoveToColor", c);
}

engine::Color AudioSyncColor::randomBeatColor() {
    if (beatColors.empty()) return engine::kWhite;
    colorIndex_ = engine().random().range(0, static_cast<int>(beatColors.size()));
    return beatColors[static_cast<std::size_t>(colorIndex_)];
}

engine::Routine AudioSyncColor::moveToColor(engine::Color target) {
    if (!image_) {  // nothing to move: the pulse is over at once
        isBeat_ = false;
        co_return;
    }
    engine::Color current = image_->color();
    const engine::Color initial = current;
    float elapsed = 0.0f;
    while (!(current == target)) {
        // The fraction uses the time before this frame: with timeToBeat 0.1 and frames of 0.05 s
        // it runs 0, 0.5, 1.
        current = engine::lerp(initial, target, elapsed / timeToBeat);
        elapsed += deltaTime();
        image_->setColor(current);
        co_yield engine::nextFrame();
    }
    isBeat_ = false;
}

void AudioSyncColor::onUpdate() {
    AudioSyncer::onUpdate();
    if (!isBeat_ && image_) image_->setColor(engine::lerp(image_->color(), restColor, restSmoothTime * deltaTime()));
}

}  // namespace audio_visuals
