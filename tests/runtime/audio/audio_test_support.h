// Sound for the audio tests: synthesized samples and sound files written with libsndfile.
#pragma once

#include <sndfile.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <numbers>
#include <stdexcept>
#include <vector>

namespace testing_support {

// Mono samples f(t) for t = n / rate, n = 0 .. frames - 1.
inline std::vector<float> synthesize(int rate, std::size_t frames, const std::function<float(double)>& f) {
    std::vector<float> samples(frames);
    for (std::size_t n = 0; n < frames; ++n) samples[n] = f(static_cast<double>(n) / rate);
    return samples;
}

inline float sine(double amplitude, double hz, double t) {
    return static_cast<float>(amplitude * std::sin(2.0 * std::numbers::pi * hz * t));
}

// Mono samples doubled into interleaved stereo.
inline std::vector<float> stereoOf(const std::vector<float>& mono) {
    std::vector<float> stereo;
    for (float s : mono) stereo.insert(stereo.end(), {s, s});
    return stereo;
}

// Whether this build's libsndfile has the major format of format (e.g. SF_FORMAT_FLAC), else says
// that the case of file is passed over: the web build's reads WAV only.
inline bool hasSoundFormat(int format, const char* file) {
    int count = 0;
    sf_command(nullptr, SFC_GET_FORMAT_MAJOR_COUNT, &count, sizeof count);
    for (int i = 0; i < count; ++i) {
        SF_FORMAT_INFO info{};
        info.format = i;
        sf_command(nullptr, SFC_GET_FORMAT_MAJOR, &info, sizeof info);
        if (info.format == (format & SF_FORMAT_TYPEMASK)) return true;
    }
    std::printf("%s skipped: this build's libsndfile has no such format\n", file);
    return false;
}

// Writes interleaved samples to a sound file; format is e.g. SF_FORMAT_WAV | SF_FORMAT_FLOAT.
inline void writeSound(const std::filesystem::path& file, int format, int rate, int channels,
                       const std::vector<float>& interleaved) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    SNDFILE* sound = sf_open(file.c_str(), SFM_WRITE, &info);
    if (!sound) throw std::runtime_error("cannot write " + file.string() + ": " + sf_strerror(nullptr));
    sf_writef_float(sound, interleaved.data(),
                    static_cast<sf_count_t>(interleaved.size() / static_cast<std::size_t>(channels)));
    sf_close(sound);
}

}  // namespace testing_support
