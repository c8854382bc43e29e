#include "runtime/audio/recent_samples.h"

#include <cassert>

namespace runtime {

RecentSamples::RecentSamples(std::size_t capacityFrames)
    : capacity_(capacityFrames), samples_(std::make_unique<std::atomic<float>[]>(2 * capacityFrames)) {
    for (std::size_t i = 0; i < 2 * capacity_; ++i) samples_[i].store(0.0f, std::memory_order_relaxed);
}

void RecentSamples::write(std::span<const float> stereo) {
    const std::size_t frames = stereo.size() / 2;
    assert(frames <= capacity_);
    const std::uint64_t start = written_.load(std::memory_order_relaxed);
    claimed_.store(start + frames, std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_release);  // a reader that sees new samples sees the claim
    std::size_t slot = static_cast<std::size_t>(start % capacity_);
    for (std::size_t f = 0; f < frames; ++f) {
        samples_[2 * slot].store(stereo[2 * f], std::memory_order_relaxed);
        samples_[2 * slot + 1].store(stereo[2 * f + 1], std::memory_order_relaxed);
        if (++slot == capacity_) slot = 0;
    }
    written_.store(start + frames, std::memory_order_release);
}

bool RecentSamples::read(std::int64_t first, int channel, std::span<float> out) const {
    return copy(first, out.size(), channel, 1, out.data());
}

bool RecentSamples::readStereo(std::int64_t first, std::span<float> out) const {
    return copy(first, out.size() / 2, 0, 2, out.data());
}

bool RecentSamples::copy(std::int64_t first, std::size_t frames, int channel, int channels, float* out) const {
    const auto end = first + static_cast<std::int64_t>(frames);
    if (end > static_cast<std::int64_t>(written())) return false;
    std::size_t i = 0;
    for (std::int64_t f = first; f < 0 && f < end; ++f)
        for (int c = 0; c < channels; ++c) out[i++] = 0.0f;
    const std::int64_t from = first < 0 ? 0 : first;
    if (from < end) {
        std::size_t slot = static_cast<std::size_t>(static_cast<std::uint64_t>(from) % capacity_);
        for (std::int64_t f = from; f < end; ++f) {
            for (int c = 0; c < channels; ++c)
                out[i++] = samples_[2 * slot + static_cast<std::size_t>(channel + c)].load(std::memory_order_relaxed);
            if (++slot == capacity_) slot = 0;
        }
    }
    std::atomic_thread_fence(std::memory_order_acquire);  // pairs with the writer's fence
    const auto claimed = static_cast<std::int64_t>(claimed_.load(std::memory_order_relaxed));
    return from >= claimed - static_cast<std::int64_t>(capacity_);
}

}  // namespace runtime
