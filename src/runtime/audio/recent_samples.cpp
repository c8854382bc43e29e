#include "runtime/audio/recent_samples.h"

#include <algorithm>
#include <stdexcept>

namespace runtime {

RecentSamples::RecentSamples(std::size_t capacityFrames)
    : capacity_(std::max<std::size_t>(1, capacityFrames)), left_(capacity_), right_(capacity_) {}

void RecentSamples::write(std::span<const float> stereo) {
    const std::size_t frames = stereo.size() / 2;
    const std::uint64_t start = written_.load(std::memory_order_relaxed);  // this thread's own count
    // Readers learn which frames may be changing before any of them does: a reader that sees a
    // sample stored below (a release) sees this too.
    writing_.store(start + frames, std::memory_order_relaxed);
    const std::size_t skipped = frames > capacity_ ? frames - capacity_ : 0;   // a block longer than the ring
    std::size_t at = static_cast<std::size_t>((start + skipped) % capacity_);  // one division a block, not a frame
    for (std::size_t f = skipped; f < frames; ++f) {
        left_[at].store(stereo[2 * f], std::memory_order_release);
        right_[at].store(stereo[2 * f + 1], std::memory_order_release);
        if (++at == capacity_) at = 0;
    }
    written_.store(start + frames, std::memory_order_release);
}

std::uint64_t RecentSamples::oldestIntact() const {
    const std::uint64_t writing = writing_.load(std::memory_order_relaxed);
    return writing > capacity_ ? writing - capacity_ : 0;
}

bool RecentSamples::copy(int channel, std::uint64_t first, std::span<float> out) const {
    const std::vector<std::atomic<float>>& ring = channel == 0 ? left_ : right_;
    std::size_t at = static_cast<std::size_t>(first % capacity_);
    for (float& sample : out) {
        sample = ring[at].load(std::memory_order_acquire);  // a sample stored anew makes its writing_ seen below
        if (++at == capacity_) at = 0;
    }
    return first >= oldestIntact();
}

std::uint64_t RecentSamples::latest(int channel, std::span<float> out) const {
    if (out.size() > capacity_) throw std::invalid_argument("recent samples: more frames asked for than are kept");
    for (;;) {  // the mixing thread writes a block at a time: a retry finds the frames whole
        const std::uint64_t end = written_.load(std::memory_order_acquire);
        const std::size_t silent = end < out.size() ? out.size() - static_cast<std::size_t>(end) : 0;
        std::fill_n(out.begin(), silent, 0.0f);
        if (copy(channel, end - (out.size() - silent), out.subspan(silent))) return end;
    }
}

std::size_t RecentSamples::read(int channel, std::uint64_t first, std::span<float> out) const {
    const bool whole = copy(channel, first, out);
    if (whole) return 0;
    const std::uint64_t intact = oldestIntact();
    const std::size_t lost = static_cast<std::size_t>(std::min<std::uint64_t>(intact - first, out.size()));
    std::fill_n(out.begin(), lost, 0.0f);
    return lost;
}

}  // namespace runtime
