// The runtime's audio source component: its clip, volume and loop flag, played on the mixer.
// Main thread. Without an installed audio system (tests of other parts) nothing is heard, and
// the clip counts as playing from play() until stop().
#pragma once

#include <memory>
#include <vector>

#include "platform/engine/audio.h"
#include "platform/engine/class_info.h"
#include "runtime/audio/mixer.h"

namespace runtime {

class RuntimeAudioSource final : public engine::AudioSource {
public:
    std::shared_ptr<engine::AudioClip> clip;
    float volume = 1.0f;  // gain, 1 as recorded
    bool loop = false;
    bool playOnCreate = false;

    static void describe(engine::ClassBuilder<RuntimeAudioSource>& c);

    void playOneShot(const std::shared_ptr<engine::AudioClip>& clip, float volumeScale) override;
    void play() override;
    void stop() override;
    bool isPlaying() const override;

    struct OneShot {
        std::shared_ptr<engine::AudioClip> clip;
        float volume;
    };
    // Every one-shot played so far, in order.
    const std::vector<OneShot>& oneShots() const { return oneShots_; }

protected:
    void onCreate() override;
    void onDestroy() override;

private:
    Mixer::VoiceId startVoice(const std::shared_ptr<engine::AudioClip>& clip, float gain, bool loop);

    Mixer* mixer_ = nullptr;
    bool playing_ = false;  // without a mixer
    Mixer::VoiceId voice_;
    std::vector<Mixer::VoiceId> oneShotVoices_;
    std::vector<OneShot> oneShots_;
};

}  // namespace runtime
