// Clips as the mixer plays them: stereo floats at the output rate, read from sound files.
#pragma once

#include <cstdint>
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

// The longest clip a file may hold, in seconds: at 48 kHz a clip takes 375 KiB a second (stereo
// floats), so at most 110 MiB.
inline constexpr double kMaxClipSeconds = 300.0;

// Reads a WAV, FLAC or Ogg file and resamples it once to outputRate (frames per second). Mono
// plays on both channels; of more channels, the first two are kept. The size is taken from the
// header before anything is allocated. Raises std::runtime_error naming the file when it cannot
// be read, its rate is outside 8 to 192 kHz, or it lasts longer than kMaxClipSeconds.
std::shared_ptr<engine::AudioClip> loadClip(const std::filesystem::path& file, int outputRate);

// What loadClip checks, from the header alone (nothing is decoded): raises the same errors for a
// file that cannot be opened, has no channels, a rate outside 8 to 192 kHz or lasts too long.
// Returns its length in seconds.
double checkClipHeader(const std::filesystem::path& file);

// The limits both of them check, for a reader of another kind: raises the same errors for a file
// without channels, with a rate outside 8 to 192 kHz, or longer than kMaxClipSeconds.
void checkClipLimits(const std::filesystem::path& file, int channels, int sampleRate, std::int64_t frames);

// Writes the clip as a WAV file of 16-bit samples at its rate, as the project's own sounds are:
// mono when both channels are the same throughout (a mono source), else stereo; beyond full scale
// is clipped. Raises std::runtime_error naming the file when it cannot be made or written (a full
// disk, say).
void saveClip(const std::filesystem::path& file, const SoundClip& clip);

// How a program reads its sound files (decoded at the output's rate, or checked by the header)
// and writes the ones it keeps. These by default; the page has its own (the browser decodes its
// sounds).
struct SoundReader {
    std::shared_ptr<engine::AudioClip> (*load)(const std::filesystem::path& file, int outputRate) = loadClip;
    double (*checkHeader)(const std::filesystem::path& file) = checkClipHeader;
    void (*save)(const std::filesystem::path& file, const SoundClip& clip) = saveClip;
};

}  // namespace runtime
