#include "audio_visuals/audio_sync_color.h"

void AudioSyncColor::describe(engine::ClassBuilder<AudioSyncColor>& c) {
    describeTiming(c);
    c.setting("beatColors", &AudioSyncColor::beatColors);
    c.setting("restColor", &AudioSyncColor::restColor);
    c.routine("MoveToColor", &AudioSyncColor::MoveToColor);
}

void AudioSyncColor::onFirstFrame() {
    image = object().getComponent<engine::Image>();
    if (!image)
        log().warning("AudioSyncColor on \"" + object().name() + "\": no Image on the object; nothing to colour");
}

void AudioSyncColor::OnBeat() {
    AudioSyncer::OnBeat();
    const engine::Color c = RandomBeatColor();
    stopRoutines("MoveToColor");
    startRoutine("MoveToColor", c);
}

engine::Color AudioSyncColor::RandomBeatColor() {
    if (beatColors.empty()) return engine::kWhite;
    colorIndex = engine().random().range(0, static_cast<int>(beatColors.size()));
    return beatColors[static_cast<std::size_t>(colorIndex)];
}

engine::Routine AudioSyncColor::MoveToColor(engine::Color _target) {
    if (!image) {  // nothing to move: the pulse is over at once
        isBeat = false;
        co_return;
    }
    engine::Color _curr = image->color();
    const engine::Color _initial = _curr;
    float _timer = 0.0f;
    while (!(_curr == _target)) {
        _curr = engine::lerp(_initial, _target, _timer / timeToBeat);
        _timer += deltaTime();
        image->setColor(_curr);
        co_yield engine::nextFrame();
    }
    isBeat = false;
}

void AudioSyncColor::OnUpdate() {
    AudioSyncer::OnUpdate();
    if (!isBeat && image) image->setColor(engine::lerp(image->color(), restColor, restSmoothTime * deltaTime()));
}
