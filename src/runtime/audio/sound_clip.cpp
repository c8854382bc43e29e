#include "runtime/audio/sound_clip.h"

#include <fmt/format.h>
#include <samplerate.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <stdexcept>

namespace runtime {

SoundClip::SoundClip(std::string name, int sampleRate, std::vector<float> stereo)
    : name_(std::move(name)), sampleRate_(sampleRate), stereo_(std::move(stereo)) {
    if (stereo_.size() % 2 != 0) throw std::invalid_argument("sound clip " + name_ + ": odd number of stereo samples");
}

namespace {

constexpr int kMinRate = 8000, kMaxRate = 192000;  // frames per second a file may have
constexpr sf_count_t kBlockFrames = 4096;          // read and resampled a block at a time

struct FileCloser {
    void operator()(SNDFILE* f) const { sf_close(f); }
};

struct ResamplerDeleter {
    void operator()(SRC_STATE* s) const { src_delete(s); }
};

std::runtime_error clipError(const std::filesystem::path& file, const std::string& why) {
    return std::runtime_error(fmt::format("audio clip \"{}\": {}", file.string(), why));
}

// Why a file did not open as a sound, in words of its own: libsndfile's text for a failed open is
// global, and may be about another file or another thread's.
std::string whyNotOpened(const std::filesystem::path& file) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) return "no such file";
    if (!std::ifstream(file, std::ios::binary)) return "the file cannot be read";
    if (std::filesystem::file_size(file, error) == 0) return "the file is empty";
    return "its bytes are not a WAV, FLAC or Ogg sound (or one that is damaged)";
}

std::string duration(double seconds) {
    const auto whole = static_cast<long long>(seconds);
    if (whole >= 3600) return fmt::format("{}:{:02}:{:02}", whole / 3600, whole / 60 % 60, whole % 60);
    return fmt::format("{}:{:02}", whole / 60, whole % 60);
}

// Reads the file a block at a time as stereo (mono doubled, channels past the second dropped),
// resampled to the output rate into out, which holds capacity frames; returns the frames written.
std::size_t decode(const std::filesystem::path& file, SNDFILE* sound, const SF_INFO& info, int outputRate,
                   std::vector<float>& out) {
    const auto channels = static_cast<std::size_t>(info.channels);
    const std::size_t capacity = out.size() / 2;
    std::vector<float> block(static_cast<std::size_t>(kBlockFrames) * channels);
    std::vector<float> stereo(2 * static_cast<std::size_t>(kBlockFrames));
    std::unique_ptr<SRC_STATE, ResamplerDeleter> resampler;
    if (info.samplerate != outputRate) {
        int error = 0;
        resampler.reset(src_new(SRC_SINC_MEDIUM_QUALITY, 2, &error));
        if (!resampler) throw clipError(file, std::string("resampling failed: ") + src_strerror(error));
    }
    std::size_t written = 0;
    for (bool last = false; !last && written < capacity;) {
        const sf_count_t read = sf_readf_float(sound, block.data(), kBlockFrames);
        if (read < 0) throw clipError(file, sf_strerror(sound));
        last = read == 0;
        const auto frames = static_cast<std::size_t>(read);
        for (std::size_t f = 0; f < frames; ++f) {
            stereo[2 * f] = block[f * channels];
            stereo[2 * f + 1] = block[f * channels + (channels > 1 ? 1 : 0)];
        }
        if (!resampler) {
            const std::size_t n = std::min(frames, capacity - written);
            std::copy_n(stereo.begin(), 2 * n, out.begin() + static_cast<std::ptrdiff_t>(2 * written));
            written += n;
            continue;
        }
        SRC_DATA data{};
        data.data_in = stereo.data();
        data.input_frames = static_cast<long>(frames);
        data.src_ratio = static_cast<double>(outputRate) / info.samplerate;
        data.end_of_input = last ? 1 : 0;
        do {  // until the block is used up (and, at the end, the resampler's tail is out)
            data.data_out = out.data() + 2 * written;
            data.output_frames = static_cast<long>(capacity - written);
            if (const int error = src_process(resampler.get(), &data))
                throw clipError(file, std::string("resampling failed: ") + src_strerror(error));
            written += static_cast<std::size_t>(data.output_frames_gen);
            data.data_in += 2 * data.input_frames_used;
            data.input_frames -= data.input_frames_used;
            if (data.input_frames_used == 0 && data.output_frames_gen == 0) break;  // nothing more comes out
        } while ((data.input_frames > 0 || last) && written < capacity);
    }
    return written;
}

using SoundFile = std::unique_ptr<SNDFILE, FileCloser>;

// Opens the file and checks its header; info then has its format and size.
SoundFile openClip(const std::filesystem::path& file, SF_INFO& info) {
    SoundFile sound(sf_open(file.c_str(), SFM_READ, &info));
    if (!sound) throw clipError(file, whyNotOpened(file));
    checkClipLimits(file, info.channels, info.samplerate, info.frames);
    return sound;
}

}  // namespace

void checkClipLimits(const std::filesystem::path& file, int channels, int sampleRate, std::int64_t frames) {
    if (channels < 1) throw clipError(file, "no channels");
    if (sampleRate < kMinRate || sampleRate > kMaxRate)
        throw clipError(file, fmt::format("its sample rate of {} Hz is outside {} to {} kHz", sampleRate,
                                          kMinRate / 1000, kMaxRate / 1000));
    const double seconds = static_cast<double>(frames) / sampleRate;
    if (frames < 0 || seconds > kMaxClipSeconds)
        throw clipError(
            file, fmt::format("it lasts {}; a clip lasts {} at most", duration(seconds), duration(kMaxClipSeconds)));
}

double checkClipHeader(const std::filesystem::path& file) {
    SF_INFO info{};
    openClip(file, info);
    return static_cast<double>(info.frames) / info.samplerate;
}

void saveClip(const std::filesystem::path& file, const SoundClip& clip) {
    const std::span<const float> stereo = clip.stereo();
    bool mono = true;  // a mono source, doubled on both channels as it was read
    for (std::size_t i = 0; mono && i < stereo.size(); i += 2) mono = stereo[i] == stereo[i + 1];
    const std::size_t channels = mono ? 1 : 2;
    // Scaled as libsndfile reads 16-bit samples (by 1/32768), so a 16-bit source comes back exact.
    std::vector<short> samples(clip.frames() * channels);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const float v = std::round(stereo[mono ? 2 * i : i] * 32768.0f);
        samples[i] = static_cast<short>(std::clamp(v, -32768.0f, 32767.0f));
    }
    SF_INFO info{};
    info.samplerate = clip.sampleRate();
    info.channels = static_cast<int>(channels);
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* sound = sf_open(file.c_str(), SFM_WRITE, &info);
    if (!sound) throw std::runtime_error(fmt::format("{}: cannot be made ({})", file.string(), sf_strerror(nullptr)));
    const auto frames = static_cast<sf_count_t>(clip.frames());
    const bool whole = sf_writef_short(sound, samples.data(), frames) == frames;
    const std::string why = sf_strerror(sound);
    if (!(sf_close(sound) == 0 && whole))
        throw std::runtime_error(fmt::format("{}: cannot be written ({})", file.string(), why));
}

std::shared_ptr<engine::AudioClip> loadClip(const std::filesystem::path& file, int outputRate) {
    SF_INFO info{};
    const SoundFile sound = openClip(file, info);
    const double seconds = static_cast<double>(info.frames) / info.samplerate;
    try {
        // The size is known from the header: the frames at the output rate, and room for the
        // resampler's rounding.
        const auto capacity = static_cast<std::size_t>(std::ceil(seconds * outputRate)) + 64;
        std::vector<float> stereo(2 * capacity);
        stereo.resize(2 * decode(file, sound.get(), info, outputRate, stereo));
        return std::make_shared<SoundClip>(file.string(), outputRate, std::move(stereo));
    } catch (const std::bad_alloc&) {
        throw clipError(file, fmt::format("not enough memory for {} of sound", duration(seconds)));
    }
}

}  // namespace runtime
