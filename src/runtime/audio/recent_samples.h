// The most recent output, handed from the mixing thread to the main thread without locks and
// without allocation: a ring of stereo frames that one thread writes and others read. A reader
// checks after copying that the writer has not overwritten what it copied.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <span>

namespace runtime {

class RecentSamples {
public:
    // Keeps the last capacityFrames stereo frames.
    explicit RecentSamples(std::size_t capacityFrames);

    std::size_t capacity() const { return capacity_; }

    // Mixing thread: appends interleaved stereo frames (left, right); at most capacity() at once.
    void write(std::span<const float> stereo);

    // Any thread: frames written so far.
    std::uint64_t written() const { return written_.load(std::memory_order_acquire); }

    // Reader thread: one channel (0 left, 1 right) of the frames first .. first + out.size() - 1;
    // frames before frame 0 read as silence. False when some of them are not written yet or were
    // overwritten while they were copied; out then holds no usable data.
    bool read(std::int64_t first, int channel, std::span<float> out) const;

    // Reader thread: like read, both channels interleaved; out.size() is twice the frame count.
    bool readStereo(std::int64_t first, std::span<float> out) const;

private:
    bool copy(std::int64_t first, std::size_t frames, int channel, int channels, float* out) const;

    std::size_t capacity_;
    std::unique_ptr<std::atomic<float>[]> samples_;  // atomics: read while the writer may write them
    std::atomic<std::uint64_t> claimed_{0};           // frames written or being written
    std::atomic<std::uint64_t> written_{0};           // frames written completely
};

}  // namespace runtime
