// Writes everything the mixer outputs to a WAV file (stereo, 32-bit float). Main thread, the
// output's one reader (with the spectrum); drain() at least once per capacity() frames of output.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <vector>

#include "runtime/audio/recent_samples.h"

struct sf_private_tag;

namespace runtime {

// A write to the sound file that failed once the file was there (a full disk, say).
class SoundWriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class WavRecorder {
public:
    // Starts with the output that comes next. Raises std::runtime_error naming the file when it
    // cannot be created, SoundWriteError when its header cannot be written.
    WavRecorder(const std::filesystem::path& file, RecentSamples& output, int sampleRate);
    ~WavRecorder();  // closes the file as it is, unless finish() did
    WavRecorder(const WavRecorder&) = delete;
    WavRecorder& operator=(const WavRecorder&) = delete;

    // Appends the output mixed since the last call; returns how many frames were lost because
    // the mixer ran further ahead than the output keeps (they are written as silence). Raises
    // SoundWriteError naming the file when a write fails.
    std::uint64_t drain();
    // Drains and closes the file. Raises SoundWriteError naming the file when that fails.
    void finish();

private:
    void write(const float* frames, std::size_t count);

    std::filesystem::path path_;
    RecentSamples& output_;
    std::unique_ptr<sf_private_tag, int (*)(sf_private_tag*)> file_;
    std::uint64_t next_;
    std::vector<float> left_, right_, block_;  // one block of each channel, and interleaved
};

}  // namespace runtime
