#include "audio_visuals/audio_sync_scale.h"

void AudioSyncScale::describe(engine::ClassBuilder<AudioSyncScale>& c) {
    describeTiming(c);
    c.setting("beatScale", &AudioSyncScale::beatScale);
    c.setting("restScale", &AudioSyncScale::restScale);
    c.routine("MoveToScale", &AudioSyncScale::MoveToScale);
}

void AudioSyncScale::OnBeat() {
    AudioSyncer::OnBeat();
    stopRoutines("MoveToScale");
    startRoutine("MoveToScale", beatScale);
}

engine::Routine AudioSyncScale::MoveToScale(engine::Vec3 _target) {
    engine::Vec3 _curr = object().localScale();
    const engine::Vec3 _initial = _curr;
    float _timer = 0.0f;
    while (!(_curr == _target)) {
        _curr = engine::lerp(_initial, _target, _timer / timeToBeat);
        _timer += deltaTime();
        object().setLocalScale(_curr);
        co_yield engine::nextFrame();
    }
    isBeat = false;
}

void AudioSyncScale::OnUpdate() {
    AudioSyncer::OnUpdate();
    if (!isBeat) object().setLocalScale(engine::lerp(object().localScale(), restScale, restSmoothTime * deltaTime()));
}
