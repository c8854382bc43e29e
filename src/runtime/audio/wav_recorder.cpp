#include "runtime/audio/wav_recorder.h"

#include <fmt/format.h>
#include <sndfile.h>

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace runtime {

namespace {
constexpr std::size_t kBlockFrames = 4096;

SNDFILE* create(const std::filesystem::path& file, int sampleRate) {
    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    // Opened here, so that a file that cannot be made is told from a header that cannot be written.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) throw std::runtime_error(fmt::format("cannot write \"{}\": {}", file.string(), std::strerror(errno)));
    SNDFILE* sound = sf_open_fd(fd, SFM_WRITE, &info, SF_TRUE);  // the descriptor is libsndfile's, failed or not
    if (!sound) throw SoundWriteError(fmt::format("cannot write \"{}\": {}", file.string(), sf_strerror(nullptr)));
    // No PEAK chunk: it carries the time of writing, and the same run must give the same bytes.
    sf_command(sound, SFC_SET_ADD_PEAK_CHUNK, nullptr, SF_FALSE);
    return sound;
}
}  // namespace

WavRecorder::WavRecorder(const std::filesystem::path& file, RecentSamples& output, int sampleRate)
    : path_(file),
      output_(output),
      file_(create(file, sampleRate), sf_close),
      next_(output.end()),
      left_(kBlockFrames),
      right_(kBlockFrames),
      block_(2 * kBlockFrames) {}

WavRecorder::~WavRecorder() = default;

void WavRecorder::finish() {
    if (!file_) return;
    drain();
    if (sf_close(file_.release()) != 0) throw SoundWriteError(fmt::format("cannot write \"{}\"", path_.string()));
}

void WavRecorder::write(const float* frames, std::size_t count) {
    if (sf_writef_float(file_.get(), frames, static_cast<sf_count_t>(count)) != static_cast<sf_count_t>(count))
        throw SoundWriteError(fmt::format("cannot write \"{}\": {}", path_.string(), sf_strerror(file_.get())));
}

std::uint64_t WavRecorder::drain() {
    const std::uint64_t end = output_.end();
    if (end <= next_) return 0;
    // Frames the output no longer keeps are written as silence: the timing stays.
    std::uint64_t lost = end - next_ > output_.capacity() ? end - next_ - output_.capacity() : 0;
    std::fill(block_.begin(), block_.end(), 0.0f);
    for (std::uint64_t done = 0; done < lost;) {
        const std::uint64_t frames = std::min<std::uint64_t>(lost - done, kBlockFrames);
        write(block_.data(), frames);
        done += frames;
    }
    for (std::uint64_t first = next_ + lost; first < end;) {
        const auto frames = static_cast<std::size_t>(std::min<std::uint64_t>(end - first, kBlockFrames));
        const std::size_t lostLeft = output_.read(0, first, std::span<float>(left_).first(frames));
        const std::size_t lostRight = output_.read(1, first, std::span<float>(right_).first(frames));
        lost += std::max(lostLeft, lostRight);
        for (std::size_t f = 0; f < frames; ++f) {
            block_[2 * f] = left_[f];
            block_[2 * f + 1] = right_[f];
        }
        write(block_.data(), frames);
        first += frames;
    }
    next_ = end;
    return lost;
}

}  // namespace runtime
