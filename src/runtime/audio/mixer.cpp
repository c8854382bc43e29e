/*
 * Plays clips through two tables with the same indices: slots belong to the main thread, voices to
 * the mixing thread. A start takes a free slot and queues a command, which mix() turns into an
 * active voice. When the voice ends, its slot number travels back through the other queue, and
 * only reclaim() makes the slot free again.
 */
#include "runtime/audio/mixer.h"

#include <algorithm>

namespace runtime {

Mixer::Mixer(int sampleRate, RecentSamples& recent) : sampleRate_(sampleRate), recent_(recent) {}

Mixer::VoiceId Mixer::start(std::shared_ptr<const SoundClip> clip, float gain, bool loop) {
    auto free = std::find_if(slots_.begin(), slots_.end(), [](const Slot& s) { return !s.busy; });
    // A clip without frames is refused, since looping it would keep render() from ever advancing.
    if (free == slots_.end() || clip->frames() == 0) return {};
    const int slot = static_cast<int>(free - slots_.begin());
    // Queued before the slot is marked, so a failed push leaves the slot free.
    if (!commands_.push({Command::Start, loop, slot, gain, clip.get()})) return {};
    free->clip = std::move(clip);
    free->busy = true;
    // The new generation makes ids from the slot's earlier voices stale.
    return {slot, ++free->generation};
}

void Mixer::stop(VoiceId voice) {
    // Only a request: the slot stays busy until the mixing thread has reported it and reclaim()
    // has run.
    if (sounding(voice)) commands_.push({Command::Stop, false, voice.slot, 0.0f, nullptr});
}

bool Mixer::anySounding() const {
    return std::any_of(slots_.begin(), slots_.end(), [](const Slot& s) { return s.busy; });
}

bool Mixer::sounding(VoiceId voice) const {
    if (voice.slot < 0) return false;
    const Slot& s = slots_[static_cast<std::size_t>(voice.slot)];
    return s.busy && s.generation == voice.generation;
}

void Mixer::reclaim() {
    while (auto slot = finished_.pop()) {
        Slot& s = slots_[static_cast<std::size_t>(*slot)];
        s.busy = false;
        // Dropping the reference here keeps the release of a clip's memory off the mixing thread.
        s.clip.reset();
    }
}

void Mixer::apply(const Command& command) {
    Voice& v = voices_[static_cast<std::size_t>(command.slot)];
    if (command.kind == Command::Start) {
        v = Voice{command.clip, 0, command.gain, command.loop, true};
    } else if (v.active) {
        end(command.slot);  // a voice that ended by itself was reported already
    }
}

void Mixer::end(int slot) {
    voices_[static_cast<std::size_t>(slot)].active = false;
    finished_.push(slot);  // cannot be full: one report per start, and a slot restarts only once reclaimed
}

void Mixer::render(Voice& v, std::span<float> out) {
    std::size_t frame = 0;
    const std::size_t frames = out.size() / 2;
    while (frame < frames && v.active) {
        // Up to the end of the block or the clip, whichever is nearer. With 512 frames to fill and
        // a 1000-frame clip at 800, the first run is 200 frames; a looping voice then adds 312
        // from the start.
        const std::size_t run = std::min(frames - frame, v.clip->frames() - v.position);
        v.clip->addTo(out.subspan(2 * frame, 2 * run), v.position, v.gain);
        frame += run;
        v.position += run;
        if (v.position == v.clip->frames()) {
            if (v.loop) v.position = 0;
            else end(static_cast<int>(&v - voices_.data()));
        }
    }
}

void Mixer::mix(std::span<float> out) {
    while (auto command = commands_.pop()) apply(*command);
    // Voices add to what is there, so the block must begin as silence.
    std::fill(out.begin(), out.end(), 0.0f);
    for (Voice& v : voices_)
        if (v.active) render(v, out);
    recent_.write(out);
}

}  // namespace runtime
