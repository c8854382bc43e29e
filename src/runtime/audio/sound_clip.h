// Clips as the mixer plays them: stereo floats at the output rate, read from sound files.
#pragma once

#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/engine/audio.h"

namespace runtime {

class SoundClip final : public engine::AudioClip {
public:
    // stereo: interleaved frames (left, right), nominally -1..1, at sampleRate frames per second.
    SoundClip(std::string name, int sampleRate, std::vector<float> stereo);

    const std::string& name() const override { return name_; }
    double seconds() const override { return static_cast<double>(frames()) / sampleRate_; }

    int sampleRate() const { return sampleRate_; }
    std::size_t frames() const { return stereo_.size() / 2; }
    std::span<const float> stereo() const { return stereo_; }

private:
    std::string name_;
    int sampleRate_;
    std::vector<float> stereo_;
};

// Reads a WAV, FLAC or Ogg file and resamples it once to outputRate (frames per second). Mono
// plays on both channels; of more channels, the first two are kept. Raises std::runtime_error
// naming the file when it cannot be read.
std::shared_ptr<engine::AudioClip> loadClip(const std::filesystem::path& file, int outputRate);

}  // namespace runtime
