// Clips as the mixer plays them, at the output rate, read from sound files. Each keeps the most
// compact form that plays exactly as the file reads: 16-bit values when the file holds 16-bit
// samples at the output rate, floats otherwise; one channel when the file has one.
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
    // samples: frames of channels (1 or 2) interleaved floats, nominally -1..1; mono plays on both.
    SoundClip(std::string name, int sampleRate, int channels, std::vector<float> samples);
    // samples: frames of channels (1 or 2) interleaved 16-bit values, each playing as value / 32768.
    SoundClip(std::string name, int sampleRate, int channels, std::vector<std::int16_t> samples);

    const std::string& name() const override { return name_; }
    double seconds() const override { return static_cast<double>(frames()) / sampleRate_; }

    int sampleRate() const { return sampleRate_; }
    int channels() const { return channels_; }
    std::size_t frames() const { return (floats_.size() + pcm16_.size()) / static_cast<std::size_t>(channels_); }
    // Adds frames first .. first + out.size() / 2, times gain, into out (interleaved stereo): the
    // mixer's step. Any thread; allocates nothing.
    void addTo(std::span<float> out, std::size_t first, float gain) const;
    // The whole clip as interleaved stereo floats, as it plays (a copy).
    std::vector<float> stereo() const;

private:
    std::string name_;
    int sampleRate_;
    int channels_;
    std::vector<float> floats_;        // the samples when they are floats,
    std::vector<std::int16_t> pcm16_;  // or when they are 16-bit: one of the two is empty
};

// The longest clip a file may hold, in seconds: at 48 kHz a clip takes at most 375 KiB a second
// (stereo floats), so at most 110 MiB.
inline constexpr double kMaxClipSeconds = 300.0;

// Reads a WAV, FLAC or Ogg file and resamples it once to outputRate (frames per second). Mono
// plays on both channels; of more channels, the first two are kept. 16-bit samples at the output
// rate stay 16-bit, and a file of one channel, not resampled, stays mono. The size is taken from the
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
