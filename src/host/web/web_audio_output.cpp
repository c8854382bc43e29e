#include "host/web/web_audio_output.h"

#include <algorithm>

#include "host/web/browser.h"

namespace host {

namespace {
constexpr std::size_t kBlockFrames = 4096;
}

WebAudioOutput::WebAudioOutput(runtime::RecentSamples& output, int sampleRate)
    : output_(output), next_(output.latest().end), block_(2 * kBlockFrames) {
    fakecall_audio_start(sampleRate);
}

void WebAudioOutput::post() {
    const runtime::RecentSamples::View view = output_.latest();
    if (view.end <= next_) return;
    // Only the frames the view still holds: older ones were overwritten before this frame came.
    const std::size_t fresh = static_cast<std::size_t>(std::min<std::uint64_t>(view.end - next_, view.left.size()));
    const std::size_t first = view.left.size() - fresh;
    for (std::size_t done = 0; done < fresh;) {
        const std::size_t frames = std::min(fresh - done, kBlockFrames);
        for (std::size_t f = 0; f < frames; ++f) {
            block_[2 * f] = view.left[first + done + f];
            block_[2 * f + 1] = view.right[first + done + f];
        }
        fakecall_audio_push(block_.data(), static_cast<int>(frames));
        done += frames;
    }
    next_ = view.end;
}

}  // namespace host
