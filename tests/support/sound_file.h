// Writes samples (interleaved, nominally -1..1) as a WAV file of the given channels, rate and
// libsndfile sample format (SF_FORMAT_PCM_16, SF_FORMAT_FLOAT, ...): a test's or benchmark's own
// sound files. False when the file cannot be made or written whole.
#pragma once

#include <sndfile.h>

#include <filesystem>
#include <span>

namespace testing_support {

inline bool writeSoundFile(const std::filesystem::path& file, std::span<const float> samples, int channels, int rate,
                           int sampleFormat) {
    SF_INFO info{.frames = 0,
                 .samplerate = rate,
                 .channels = channels,
                 .format = SF_FORMAT_WAV | sampleFormat,
                 .sections = 0,
                 .seekable = 0};
    SNDFILE* sound = sf_open(file.c_str(), SFM_WRITE, &info);
    if (!sound) return false;
    const auto frames = static_cast<sf_count_t>(samples.size() / static_cast<std::size_t>(channels));
    const bool whole = sf_writef_float(sound, samples.data(), frames) == frames;
    return sf_close(sound) == 0 && whole;
}

}  // namespace testing_support
