// The runtime's audio source component.
#pragma once

#include <memory>
#include <vector>

#include "platform/engine/audio.h"
#include "platform/engine/class_info.h"

namespace runtime {

class RuntimeAudioSource final : public engine::AudioSource {
public:
    std::shared_ptr<engine::AudioClip> clip;
    float volume = 1.0f;
    bool loop = false;
    bool playOnCreate = false;

    static void describe(engine::ClassBuilder<RuntimeAudioSource>& c);

    void playOneShot(const std::shared_ptr<engine::AudioClip>& clip, float volumeScale) override;
    void play() override { playing_ = clip != nullptr; }
    void stop() override { playing_ = false; }
    bool isPlaying() const override { return playing_; }

    struct OneShot {
        std::shared_ptr<engine::AudioClip> clip;
        float volume;
    };
    // Every one-shot played so far, in order.
    const std::vector<OneShot>& oneShots() const { return oneShots_; }

protected:
    void onCreate() override {
        if (playOnCreate) play();
    }

private:
    bool playing_ = false;
    std::vector<OneShot> oneShots_;
};

}  // namespace runtime
