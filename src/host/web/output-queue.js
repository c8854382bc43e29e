// Interleaved stereo blocks waiting to be played, taken in the sound device's quanta. Shared by
// the worklet and the main-thread fall-back. It starts playing, and starts again after running
// dry, once startSeconds are queued, so that frames that come late do not crackle. Keeps at
// most maxSeconds: a queue that grows past it (the page was hidden, the device clock runs slow)
// drops its oldest blocks.
'use strict';
class OutputQueue {
  constructor(sampleRate, startSeconds = 0.04, maxSeconds = 0.25) {
    this.blocks = [];
    this.offset = 0;  // frames of blocks[0] already played
    this.queued = 0;  // frames
    this.start = Math.round(sampleRate * startSeconds);
    this.playing = false;
    this.max = Math.round(sampleRate * maxSeconds);
    this.counts = { played: 0, underruns: 0, callbacks: 0 };
    this.peak = 0;  // since the last stats()
  }
  push(block) {
    this.blocks.push(block);
    this.queued += block.length / 2;
    while (this.queued > this.max && this.blocks.length > 1) {
      this.queued -= this.blocks[0].length / 2 - this.offset;
      this.blocks.shift();
      this.offset = 0;
    }
  }
  fill(left, right) {
    this.counts.callbacks++;
    if (!this.playing && this.queued < this.start) {
      left.fill(0);
      right.fill(0);
      return;
    }
    this.playing = true;
    let i = 0;
    while (i < left.length && this.blocks.length) {
      const block = this.blocks[0];
      const frames = block.length / 2;
      for (; i < left.length && this.offset < frames; ++i, ++this.offset) {
        const l = block[2 * this.offset], r = block[2 * this.offset + 1];
        left[i] = l;
        right[i] = r;
        const a = Math.max(Math.abs(l), Math.abs(r));
        if (a > this.peak) this.peak = a;
      }
      if (this.offset === frames) {
        this.blocks.shift();
        this.offset = 0;
      }
    }
    this.counts.played += i;
    this.queued -= i;
    if (i < left.length) {
      this.counts.underruns++;
      this.playing = false;
      left.fill(0, i);
      right.fill(0, i);
    }
  }
  // What was played so far; level: the loudest sample since the last call.
  stats() {
    const level = this.peak;
    this.peak = 0;
    return { ...this.counts, queued: this.queued, level };
  }
}

