#include "runtime/audio/wav_recorder.h"

#include <fmt/format.h>
#include <sndfile.h>

#include <algorithm>
#include <stdexcept>

namespace runtime {

namespace {
constexpr std::size_t kBlockFrames = 4096;

SNDFILE* create(const std::filesystem::path& file, int sampleRate) {
    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SNDFILE* sound = sf_open(file.c_str(), SFM_WRITE, &info);
    if (!sound) throw std::runtime_error(fmt::format("cannot write \"{}\": {}", file.string(), sf_strerror(nullptr)));
    // No PEAK chunk: it carries the time of writing, and the same run must give the same bytes.
    sf_command(sound, SFC_SET_ADD_PEAK_CHUNK, nullptr, SF_FALSE);
    return sound;
}
}  // namespace

WavRecorder::WavRecorder(const std::filesystem::path& file, RecentSamples& output, int sampleRate)
    : path_(file),
      output_(output),
      file_(create(file, sampleRate), sf_close),
      next_(output.latest().end),
      block_(2 * kBlockFrames) {}

WavRecorder::~WavRecorder() = default;

void WavRecorder::finish() {
    if (!file_) return;
    drain();
    if (sf_close(file_.release()) != 0) throw std::runtime_error(fmt::format("cannot write \"{}\"", path_.string()));
}

void WavRecorder::write(const float* frames, std::size_t count) {
    if (sf_writef_float(file_.get(), frames, static_cast<sf_count_t>(count)) != static_cast<sf_count_t>(count))
        throw std::runtime_error(fmt::format("cannot write \"{}\": {}", path_.string(), sf_strerror(file_.get())));
}

std::uint64_t WavRecorder::drain() {
    const RecentSamples::View view = output_.latest();
    if (view.end <= next_) return 0;
    const std::uint64_t lost = view.end - next_ > view.left.size() ? view.end - next_ - view.left.size() : 0;
    if (lost) std::fill(block_.begin(), block_.end(), 0.0f);
    for (std::uint64_t done = 0; done < lost;) {  // overwritten before we got to them: silence keeps the timing
        const std::uint64_t frames = std::min<std::uint64_t>(lost - done, kBlockFrames);
        write(block_.data(), frames);
        done += frames;
    }
    // The frames not written yet are the last ones of the view.
    const std::size_t fresh = static_cast<std::size_t>(view.end - next_ - lost);
    const std::size_t first = view.left.size() - fresh;
    for (std::size_t done = 0; done < fresh;) {
        const std::size_t frames = std::min<std::size_t>(fresh - done, kBlockFrames);
        for (std::size_t f = 0; f < frames; ++f) {
            block_[2 * f] = view.left[first + done + f];
            block_[2 * f + 1] = view.right[first + done + f];
        }
        write(block_.data(), frames);
        done += frames;
    }
    next_ = view.end;
    return lost;
}

}  // namespace runtime
