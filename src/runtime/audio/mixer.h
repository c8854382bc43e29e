// Mixes every playing clip into the stereo output. The main thread starts and stops voices; the
// mixing thread (the sound device's, or the main thread in headless runs) renders them. The two
// meet only through lock-free queues, so neither waits for the other and mixing never allocates.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>

#include "runtime/audio/recent_samples.h"
#include "runtime/audio/sound_clip.h"
#include "runtime/audio/spsc_queue.h"

namespace runtime {

class Mixer {
public:
    static constexpr int kVoices = 64;  // clips sounding at once

    // A started voice; stale ids (of voices that ended) are ignored.
    struct VoiceId {
        int slot = -1;
        std::uint32_t generation = 0;
    };

    // sampleRate in frames per second; the output is kept in recent for the spectrum and recorders.
    Mixer(int sampleRate, RecentSamples& recent);

    int sampleRate() const { return sampleRate_; }
    RecentSamples& recent() { return recent_; }

    // Main thread. Plays the clip from its start at gain (1 is as recorded), looping if asked;
    // an empty id when every voice is busy. The clip must have the mixer's sample rate.
    VoiceId start(std::shared_ptr<const SoundClip> clip, float gain, bool loop);
    // Main thread. Silences the voice.
    void stop(VoiceId voice);
    // Main thread: whether the voice still sounds, as of the last reclaim().
    bool sounding(VoiceId voice) const;
    // Main thread: whether any voice sounds, as of the last reclaim().
    bool anySounding() const;
    // Main thread, once per frame: takes back the voices the mixing thread has finished with.
    void reclaim();

    // Mixing thread: renders the next out.size() / 2 frames (interleaved stereo, the voices
    // summed without limiting) and appends them to recent().
    void mix(std::span<float> out);

private:
    struct Command {
        enum Kind : std::uint8_t { Start, Stop } kind;
        bool loop;
        int slot;
        float gain;
        const SoundClip* clip;  // kept alive by its slot until the mixing thread reports it finished
    };
    struct Slot {                               // main thread
        std::shared_ptr<const SoundClip> clip;  // kept alive here while the mixing thread reads it
        std::uint32_t generation = 0;
        bool busy = false;
    };
    struct Voice {  // mixing thread
        const SoundClip* clip = nullptr;
        std::size_t position = 0;
        float gain = 0.0f;
        bool loop = false;
        bool active = false;
    };

    void apply(const Command& command);
    void end(int slot);
    void render(Voice& voice, std::span<float> out);

    int sampleRate_;
    RecentSamples& recent_;
    std::array<Slot, kVoices> slots_;
    std::array<Voice, kVoices> voices_;
    SpscQueue<Command> commands_{1024};  // main thread -> mixing thread
    SpscQueue<int> finished_{kVoices};   // mixing thread -> main thread: slots no longer read
};

}  // namespace runtime
