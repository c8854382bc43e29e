// The sound output's queue (src/host/web/output-queue.js), as the worklet drives it: it waits for a
// start amount, plays blocks in order across quanta, starts again after running dry, and drops
// its oldest blocks past its bound.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const path = require('path');
const vm = require('vm');

const source = fs.readFileSync(path.join(__dirname, '..', '..', 'src', 'host', 'web', 'output-queue.js'), 'utf8');
const OutputQueue = vm.runInNewContext(`${source}; OutputQueue`);

// A block of frames whose left samples count up from first (right: the negatives).
const block = (first, frames) => Float32Array.from({ length: 2 * frames }, (_, i) => (i % 2 ? -1 : 1) * (first + (i >> 1)));
function quantum(queue, frames = 4) {
  const left = new Float32Array(frames), right = new Float32Array(frames);
  queue.fill(left, right);
  return [...left];
}

// A rate of 100 frames a second: starts at 6 frames (0.06 s), keeps at most 20 (0.2 s).
const make = () => new OutputQueue(100, 0.06, 0.2);

test('silent until the start amount is queued, then the frames in order across blocks', () => {
  const q = make();
  q.push(block(1, 3));
  assert.deepStrictEqual(quantum(q), [0, 0, 0, 0]);
  q.push(block(4, 3));
  assert.deepStrictEqual(quantum(q), [1, 2, 3, 4]);
  assert.deepStrictEqual(q.stats().level, 4);
});

test('running dry is an underrun, and playing waits for the start amount again', () => {
  const q = make();
  q.push(block(1, 6));
  quantum(q);
  assert.deepStrictEqual(quantum(q), [5, 6, 0, 0]);
  assert.strictEqual(q.stats().underruns, 1);
  q.push(block(7, 2));
  assert.deepStrictEqual(quantum(q), [0, 0, 0, 0], 'two frames are not enough to start again');
  q.push(block(9, 4));
  assert.deepStrictEqual(quantum(q), [7, 8, 9, 10]);
});

test('past its bound the oldest blocks go', () => {
  const q = make();
  for (let i = 0; i < 6; ++i) q.push(block(10 * i, 5));  // 30 frames queued into a bound of 20
  assert.ok(q.stats().queued <= 20);
  assert.deepStrictEqual(quantum(q, 2), [20, 21], 'the newest frames stay, from a block start');
});
