// The most recent output, handed from the mixing thread to its readers on the main thread
// without locks, without allocation and without copying more than is asked for: one ring per
// channel that the mixing thread writes into, and readers copy the frames they want out of.
// A reader finds out afterwards whether the mixing thread overwrote any of them meanwhile (a
// sequence lock: the frames it may be writing are published before it writes them).
#pragma once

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

    // Mixing thread: appends interleaved stereo frames (left, right) and publishes them.
    void write(std::span<const float> stereo);

    // Any thread: the frames written and published so far; the newest is frame end() - 1.
    std::uint64_t end() const { return written_.load(std::memory_order_acquire); }
    // Reader: the newest out.size() frames (at most capacity()) of channel 0 (left) or 1 (right),
    // oldest first; frames from before the output began are silence. Returns the number of the
    // frame after the last one copied.
    std::uint64_t latest(int channel, std::span<float> out) const;
    // Reader: frames first .. first + out.size() - 1 of a channel, all written already (up to
    // end()). Frames no longer kept, or overwritten while being copied, come out as silence;
    // returns how many they are (they are the first ones).
    std::size_t read(int channel, std::uint64_t first, std::span<float> out) const;

private:
    // Copies frames [first, first + out.size()) of a channel; whether none was overwritten meanwhile.
    bool copy(int channel, std::uint64_t first, std::span<float> out) const;
    // The oldest frame that the mixing thread has not begun to overwrite.
    std::uint64_t oldestIntact() const;

    std::size_t capacity_;
    std::vector<std::atomic<float>> left_, right_;  // frame n at n % capacity_
    std::atomic<std::uint64_t> written_{0};         // frames published
    std::atomic<std::uint64_t> writing_{0};         // frames the mixing thread may have begun to store
};

}  // namespace runtime
