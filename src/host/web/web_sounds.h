// The page's sounds as boot.js writes them where the program reads its sound files: WAV files of
// 32-bit float samples at the mixer's rate, decoded by the browser. Read (and a caller's written)
// here without libsndfile or a resampler, which the page then need not carry. A sound still on its
// way (written after the start, browser.h) passes the start's check unread, with no length.
#pragma once

#include "runtime/audio/sound_clip.h"

namespace host {

runtime::SoundReader pageSounds();

}  // namespace host
