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
    : SoundClip(std::move(name), sampleRate, 2, std::move(stereo)) {}

SoundClip::SoundClip(std::string name, int sampleRate, int channels, std::vector<float> samples)
    : name_(std::move(name)), sampleRate_(sampleRate), channels_(channels), floats_(std::move(samples)) {
    if (channels_ != 1 && channels_ != 2) throw std::invalid_argument("sound clip " + name_ + ": not 1 or 2 channels");
    if (floats_.size() % static_cast<std::size_t>(channels_) != 0)
        throw std::invalid_argument("sound clip " + name_ + ": samples not a whole number of frames");
}

SoundClip::SoundClip(std::string name, int sampleRate, int channels, std::vector<std::int16_t> samples)
    : name_(std::move(name)), sampleRate_(sampleRate), channels_(channels), pcm16_(std::move(samples)) {
    if (channels_ != 1 && channels_ != 2) throw std::invalid_argument("sound clip " + name_ + ": not 1 or 2 channels");
    if (pcm16_.size() % static_cast<std::size_t>(channels_) != 0)
        throw std::invalid_argument("sound clip " + name_ + ": samples not a whole number of frames");
}

namespace {

// A sample as it plays: 16-bit values scaled as the file reader scales them (exactly, by a power
// of two), so a 16-bit clip mixes to the very floats the reader would have given.
float played(float sample) { return sample; }
float played(std::int16_t sample) { return static_cast<float>(sample) * (1.0f / 32768.0f); }

template <int Channels, typename Sample>
void addFrames(const Sample* from, std::span<float> out, float gain) {
    float* to = out.data();
    for (std::size_t f = 0; f < out.size() / 2; ++f) {
        const float left = played(from[Channels * f]) * gain;
        to[2 * f] += left;
        to[2 * f + 1] += Channels == 2 ? played(from[Channels * f + Channels - 1]) * gain : left;
    }
}

template <typename Sample>
void addFrames(const std::vector<Sample>& samples, int channels, std::span<float> out, std::size_t first, float gain) {
    const Sample* from = samples.data() + first * static_cast<std::size_t>(channels);
    if (channels == 1) addFrames<1>(from, out, gain);
    else addFrames<2>(from, out, gain);
}

}  // namespace

void SoundClip::addTo(std::span<float> out, std::size_t first, float gain) const {
    if (pcm16_.empty()) addFrames(floats_, channels_, out, first, gain);
    else addFrames(pcm16_, channels_, out, first, gain);
}

std::vector<float> SoundClip::stereo() const {
    std::vector<float> out(2 * frames(), 0.0f);
    addTo(out, 0, 1.0f);
    return out;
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
std::size_t resample(const std::filesystem::path& file, SNDFILE* sound, const SF_INFO& info, int outputRate,
                     std::vector<float>& out) {
    const auto channels = static_cast<std::size_t>(info.channels);
    const std::size_t capacity = out.size() / 2;
    std::vector<float> block(static_cast<std::size_t>(kBlockFrames) * channels);
    std::vector<float> stereo(2 * static_cast<std::size_t>(kBlockFrames));
    int error = 0;
    const std::unique_ptr<SRC_STATE, ResamplerDeleter> resampler(src_new(SRC_SINC_MEDIUM_QUALITY, 2, &error));
    if (!resampler) throw clipError(file, std::string("resampling failed: ") + src_strerror(error));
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

// Reads a file at the output rate as it is, its first two channels at most, in Sample's form
// (libsndfile's own conversion: 16-bit values as they are, anything to floats).
sf_count_t readFrames(SNDFILE* sound, std::int16_t* to, sf_count_t frames) { return sf_readf_short(sound, to, frames); }
sf_count_t readFrames(SNDFILE* sound, float* to, sf_count_t frames) { return sf_readf_float(sound, to, frames); }

template <typename Sample>
std::vector<Sample> readKept(const std::filesystem::path& file, SNDFILE* sound, const SF_INFO& info) {
    const auto channels = static_cast<std::size_t>(info.channels);
    const std::size_t kept = std::min<std::size_t>(channels, 2);
    std::vector<Sample> out(static_cast<std::size_t>(info.frames) * kept);
    std::vector<Sample> block(channels > 2 ? static_cast<std::size_t>(kBlockFrames) * channels : 0);
    std::size_t written = 0;  // frames
    while (written < static_cast<std::size_t>(info.frames)) {
        const auto wanted = std::min<sf_count_t>(kBlockFrames, info.frames - static_cast<sf_count_t>(written));
        Sample* to = block.empty() ? out.data() + written * kept : block.data();
        const sf_count_t read = readFrames(sound, to, wanted);
        if (read < 0) throw clipError(file, sf_strerror(sound));
        if (read == 0) break;  // shorter than its header said
        const auto frames = static_cast<std::size_t>(read);
        for (std::size_t f = 0; !block.empty() && f < frames; ++f)
            std::copy_n(block.begin() + static_cast<std::ptrdiff_t>(f * channels), kept,
                        out.begin() + static_cast<std::ptrdiff_t>((written + f) * kept));
        written += frames;
    }
    out.resize(written * kept);
    return out;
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
    const std::vector<float> stereo = clip.stereo();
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
        if (info.samplerate == outputRate && (info.format & SF_FORMAT_SUBMASK) == SF_FORMAT_PCM_16)
            return std::make_shared<SoundClip>(file.string(), outputRate, std::min(info.channels, 2),
                                               readKept<std::int16_t>(file, sound.get(), info));
        if (info.samplerate == outputRate)
            return std::make_shared<SoundClip>(file.string(), outputRate, std::min(info.channels, 2),
                                               readKept<float>(file, sound.get(), info));
        // The size is known from the header: the frames at the output rate, and room for the
        // resampler's rounding.
        const auto capacity = static_cast<std::size_t>(std::ceil(seconds * outputRate)) + 64;
        std::vector<float> stereo(2 * capacity);
        stereo.resize(2 * resample(file, sound.get(), info, outputRate, stereo));
        return std::make_shared<SoundClip>(file.string(), outputRate, std::move(stereo));
    } catch (const std::bad_alloc&) {
        throw clipError(file, fmt::format("not enough memory for {} of sound", duration(seconds)));
    }
}

}  // namespace runtime
