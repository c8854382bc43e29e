/*
 * Copies the frames mixed since the last post out of the mixer's recent samples, one channel at a
 * time, and pushes them interleaved in blocks. The position starts at the output's end, so nothing
 * mixed before construction is posted.
 */
#include "host/web/web_audio_output.h"

#include <algorithm>
#include <span>

#include "host/web/browser.h"

namespace host {

namespace {
constexpr std::size_t kBlockFrames = 4096;
}

WebAudioOutput::WebAudioOutput(runtime::RecentSamples& output, int sampleRate)
    : output_(output), next_(output.end()), left_(kBlockFrames), right_(kBlockFrames), block_(2 * kBlockFrames) {
    fakecall_audio_start(sampleRate);
}

void WebAudioOutput::post() {
    const std::uint64_t end = output_.end();
    // Only the frames still kept: older ones were overwritten before this frame came.
    next_ = std::max(next_, end - std::min<std::uint64_t>(end, output_.capacity()));
    while (next_ < end) {
        // At most one buffer's worth at a time: 10000 waiting frames go out as 4096, 4096 and
        // 1808.
        const std::size_t frames = static_cast<std::size_t>(std::min<std::uint64_t>(end - next_, kBlockFrames));
        const std::span<float> left(left_.data(), frames), right(right_.data(), frames);
        output_.read(0, next_, left);
        output_.read(1, next_, right);
        for (std::size_t f = 0; f < frames; ++f) {
            block_[2 * f] = left[f];
            block_[2 * f + 1] = right[f];
        }
        fakecall_audio_push(block_.data(), static_cast<int>(frames));
        next_ += frames;
    }
}

}  // namespace host
