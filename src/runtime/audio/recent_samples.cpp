#include "runtime/audio/recent_samples.h"

#include <algorithm>

namespace runtime {

RecentSamples::RecentSamples(std::size_t capacityFrames)
    : capacity_(capacityFrames), historyLeft_(capacityFrames), historyRight_(capacityFrames) {
    for (Slot& s : slots_) {
        s.left.assign(capacity_, 0.0f);
        s.right.assign(capacity_, 0.0f);
    }
}

void RecentSamples::write(std::span<const float> stereo) {
    const std::size_t frames = stereo.size() / 2;
    for (std::size_t f = 0; f < frames; ++f) {
        historyLeft_[position_] = stereo[2 * f];
        historyRight_[position_] = stereo[2 * f + 1];
        if (++position_ == capacity_) position_ = 0;
    }
    written_ += frames;
    // The ring unrolled into the back slot, oldest first.
    Slot& back = slots_[back_];
    const auto split = static_cast<std::ptrdiff_t>(position_);
    const auto unroll = [split](const std::vector<float>& ring, std::vector<float>& out) {
        std::copy(ring.begin(), ring.begin() + split, std::copy(ring.begin() + split, ring.end(), out.begin()));
    };
    unroll(historyLeft_, back.left);
    unroll(historyRight_, back.right);
    back.end = written_;
    back_ = middle_.exchange(back_ | kFresh, std::memory_order_acq_rel) & kIndex;
}

RecentSamples::View RecentSamples::latest() {
    if (middle_.load(std::memory_order_relaxed) & kFresh)
        front_ = middle_.exchange(front_, std::memory_order_acq_rel) & kIndex;
    const Slot& s = slots_[front_];
    return {s.end, s.left, s.right};
}

}  // namespace runtime
