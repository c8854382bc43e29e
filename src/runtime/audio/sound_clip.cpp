#include "runtime/audio/sound_clip.h"

#include <fmt/format.h>
#include <samplerate.h>
#include <sndfile.h>

#include <cmath>
#include <stdexcept>

namespace runtime {

SoundClip::SoundClip(std::string name, int sampleRate, std::vector<float> stereo)
    : name_(std::move(name)), sampleRate_(sampleRate), stereo_(std::move(stereo)) {
    if (stereo_.size() % 2 != 0) throw std::invalid_argument("sound clip " + name_ + ": odd number of stereo samples");
}

namespace {

struct FileCloser {
    void operator()(SNDFILE* f) const { sf_close(f); }
};

std::runtime_error clipError(const std::filesystem::path& file, const std::string& why) {
    return std::runtime_error(fmt::format("audio clip \"{}\": {}", file.string(), why));
}

// Every frame of the file as stereo: mono doubled, channels past the second dropped.
std::vector<float> readStereo(const std::filesystem::path& file, SF_INFO& info) {
    SF_INFO opened{};
    std::unique_ptr<SNDFILE, FileCloser> sound(sf_open(file.c_str(), SFM_READ, &opened));
    if (!sound) throw clipError(file, sf_strerror(nullptr));
    info = opened;
    if (info.channels < 1 || info.samplerate < 1) throw clipError(file, "no channels or no sample rate");
    const auto channels = static_cast<std::size_t>(info.channels);
    std::vector<float> all(static_cast<std::size_t>(info.frames) * channels);
    const sf_count_t read = sf_readf_float(sound.get(), all.data(), info.frames);
    if (read < 0) throw clipError(file, sf_strerror(sound.get()));
    const auto frames = static_cast<std::size_t>(read);
    std::vector<float> stereo(2 * frames);
    for (std::size_t f = 0; f < frames; ++f) {
        stereo[2 * f] = all[f * channels];
        stereo[2 * f + 1] = all[f * channels + (channels > 1 ? 1 : 0)];
    }
    return stereo;
}

std::vector<float> resample(const std::filesystem::path& file, std::vector<float> stereo, int from, int to) {
    if (from == to || stereo.empty()) return stereo;
    const double ratio = static_cast<double>(to) / from;
    const auto frames = static_cast<long>(stereo.size() / 2);
    std::vector<float> out(2 * static_cast<std::size_t>(std::ceil(static_cast<double>(frames) * ratio) + 1));
    SRC_DATA data{};
    data.data_in = stereo.data();
    data.input_frames = frames;
    data.data_out = out.data();
    data.output_frames = static_cast<long>(out.size() / 2);
    data.src_ratio = ratio;
    if (const int error = src_simple(&data, SRC_SINC_MEDIUM_QUALITY, 2))
        throw clipError(file, std::string("resampling failed: ") + src_strerror(error));
    out.resize(2 * static_cast<std::size_t>(data.output_frames_gen));
    return out;
}

}  // namespace

std::shared_ptr<engine::AudioClip> loadClip(const std::filesystem::path& file, int outputRate) {
    SF_INFO info{};
    std::vector<float> stereo = readStereo(file, info);
    return std::make_shared<SoundClip>(file.string(), outputRate,
                                       resample(file, std::move(stereo), info.samplerate, outputRate));
}

}  // namespace runtime
