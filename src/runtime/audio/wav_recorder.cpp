#include "runtime/audio/wav_recorder.h"

#include <fmt/format.h>
#include <sndfile.h>

#include <algorithm>
#include <stdexcept>

namespace runtime {

namespace {
constexpr std::uint64_t kBlockFrames = 4096;

SNDFILE* create(const std::filesystem::path& file, int sampleRate) {
    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SNDFILE* sound = sf_open(file.c_str(), SFM_WRITE, &info);
    if (!sound) throw std::runtime_error(fmt::format("cannot write \"{}\": {}", file.string(), sf_strerror(nullptr)));
    return sound;
}
}  // namespace

WavRecorder::WavRecorder(const std::filesystem::path& file, const RecentSamples& output, int sampleRate)
    : output_(output), file_(create(file, sampleRate), sf_close), next_(output.written()),
      block_(2 * kBlockFrames) {}

WavRecorder::~WavRecorder() { drain(); }

std::uint64_t WavRecorder::drain() {
    const std::uint64_t end = output_.written();
    std::uint64_t lost = 0;
    while (next_ < end) {
        const std::uint64_t frames = std::min(end - next_, kBlockFrames);
        const std::span<float> block = std::span<float>(block_).first(2 * frames);
        if (!output_.readStereo(static_cast<std::int64_t>(next_), block)) {
            std::fill(block.begin(), block.end(), 0.0f);  // overwritten before we got to it
            lost += frames;
        }
        sf_writef_float(file_.get(), block.data(), static_cast<sf_count_t>(frames));
        next_ += frames;
    }
    return lost;
}

}  // namespace runtime
