// The most recent output, handed from the mixing thread to the main thread without locks and
// without allocation: a triple buffer. After each block the mixing thread copies the latest
// frames into its own slot and swaps it into the middle; the reader swaps the middle for its
// slot when a newer one is there. Neither side ever waits, and each slot has one owner at a time.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <span>
#include <vector>

namespace runtime {

class RecentSamples {
public:
    // Keeps the last capacityFrames stereo frames.
    explicit RecentSamples(std::size_t capacityFrames);

    std::size_t capacity() const { return capacity_; }

    // Mixing thread: appends interleaved stereo frames (left, right) and publishes the latest.
    void write(std::span<const float> stereo);

    // The latest capacity() frames of each channel, oldest first; the last is frame end - 1.
    // Frames from before the output began are silence.
    struct View {
        std::uint64_t end = 0;
        std::span<const float> left, right;
        std::span<const float> channel(int c) const { return c == 0 ? left : right; }
    };
    // The one reader thread: the most recently published frames. The view stays valid until the
    // reader's next call.
    View latest();

private:
    struct Slot {
        std::uint64_t end = 0;
        std::vector<float> left, right;
    };
    static constexpr unsigned kIndex = 3, kFresh = 4;

    std::size_t capacity_;
    std::array<Slot, 3> slots_;
    std::atomic<unsigned> middle_{1};
    unsigned back_ = 0;   // the mixing thread's slot
    unsigned front_ = 2;  // the reader's slot
    // The mixing thread's own history: a ring per channel, next frame at position_.
    std::vector<float> historyLeft_, historyRight_;
    std::size_t position_ = 0;
    std::uint64_t written_ = 0;
};

}  // namespace runtime
