// A whole call in the browser, by taps where the buttons are drawn: the menu, the ringing call
// with its sound, the answer with the camera's picture, the caller's answer and voice two
// seconds later, a restart; and with the camera denied, the same call without a picture.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const path = require('path');
const { repo, withBrowserAndSite, openPage, engineLog, logLine, waitForLog, sleep, tap, colours, near } = require('./support.js');

// Reference pixels (1080x1920) of what the screens show.
const kStart = [540, 1040];
const kAnswerButton = [777, 1612];  // the restart button once answered
const kAnswerPill = [200, 1325];    // the caller's answer, at its left end
const kGreen = [47, 191, 113];      // the answer button and the caller's answer
const kRestartGrey = [84, 110, 122];
// Points over the full-screen camera picture, clear of the bars, pills and buttons.
const kPicture = [];
for (let x = 100; x <= 980; x += 110) for (let y = 300; y <= 1000; y += 140) kPicture.push([x, y]);
// A ring round the middle of the fake camera's picture, where its turning shape passes.
const kRing = [];
for (let a = 0; a < 360; a += 10) kRing.push([540 + 280 * Math.cos((a * Math.PI) / 180), 960 + 280 * Math.sin((a * Math.PI) / 180)]);

const greenish = ([r, g, b]) => g > r + 40 && g > b + 40;
const dark = ([r, g, b]) => r < 80 && g < 80 && b < 90;

const shared = withBrowserAndSite(test);

async function ringing(page, record) {
  await tap(page, ...kStart);
  await waitForLog(page, record, 'beat');  // the caller's picture pulses to the ringtone
}

// Each renderer the page may take: WebGL, which draws the camera through its own filter, and
// SDL's software one, which writes the camera's frames into the window's pixels.
for (const renderer of ['gl', 'software']) {
  test(`a whole call by taps (${renderer}), with the camera, the sound and the engine log`, { timeout: 90000 }, async () => {
    const { page, record, close } = await openPage(shared.browser, `${shared.site.url}?renderer=${renderer}`, { camera: 'grant' });
    try {
      await waitForLog(page, record, 'permission dialog: android.permission.CAMERA allowed');
      await ringing(page, record);
      assert.ok(near((await colours(page, [kAnswerButton]))[0], kGreen), 'the answer button');
      await page.waitForFunction(() => FakeCallHost.audio.stats.level > 0.05, { timeout: 5000 });  // the ringtone plays

      await tap(page, ...kAnswerButton);
      const answeredAt = Date.now();
      const answeredAtPage = await page.evaluate(() => performance.now());
      await waitForLog(page, record, '00:00');
      await page.waitForFunction(() => FakeCallHost.cameraStats()[0]?.copied > 5, { timeout: 10000 });
      const stream = (await page.evaluate(() => FakeCallHost.cameraStats()))[0].id;
      await sleep(300);
      const first = await colours(page, [...kPicture, kAnswerButton]);
      assert.ok(near(first.pop(), kRestartGrey), 'the restart button in place of the answer button');
      assert.ok(first.filter(greenish).length > kPicture.length / 2, `the fake camera's green picture: ${JSON.stringify(first)}`);
      const ring = await colours(page, kRing);
      const copied = (await page.evaluate(() => FakeCallHost.cameraStats()))[0].copied;
      await sleep(1500);
      assert.ok((await page.evaluate(() => FakeCallHost.cameraStats()))[0].copied > copied + 5, 'frames keep coming');
      // The fake camera's shape turns slowly: a busy machine may show it in the same place again.
      let moved = false;
      for (const until = Date.now() + 1000; !moved && Date.now() < until; await sleep(250)) {
        moved = (await colours(page, kRing)).some((c, i) => !near(c, ring[i], 8));
      }
      assert.ok(moved, 'the picture moves');

      await sleep(Math.max(0, answeredAt + 2800 - Date.now()));
      assert.ok(near((await colours(page, [kAnswerPill]))[0], kGreen), 'the caller\'s answer after two seconds');
      await sleep(Math.max(0, answeredAt + 4500 - Date.now()));
      // Levels of half-second reports, from the answer on: silence until the reveal, then the voice.
      const levels = (await page.evaluate(() => FakeCallHost.audio.levels))
        .map(({ at, level }) => ({ at: (at - answeredAtPage) / 1000, level }));
      const between = (from, to) => levels.filter((l) => l.at > from && l.at < to).map((l) => l.level);
      assert.ok(between(0.8, 1.9).every((l) => l < 0.01), `silence before the reveal: ${JSON.stringify(levels)}`);
      assert.ok(between(2.3, 4.5).some((l) => l > 0.05), `the voice after it: ${JSON.stringify(levels)}`);

      await tap(page, ...kAnswerButton);  // restart: the call rings again, the camera's stream stops
      await page.waitForFunction((id) => FakeCallHost.cameraStats().every((c) => c.id !== id), { timeout: 5000 }, stream);
      await sleep(300);
      assert.ok(near((await colours(page, [kAnswerButton]))[0], kGreen), 'ringing again');

      const stats = await page.evaluate(() => FakeCallHost.audio.stats);
      assert.strictEqual(stats.kind, 'worklet');
      assert.ok(stats.callbacks > 100 && stats.played > 48000, `sound flowed: ${JSON.stringify(stats)}`);
      const log = engineLog(record);
      assert.ok(log.length > 10);
      for (const line of log) assert.match(line, logLine);
      assert.deepStrictEqual(log.filter((l) => / (WARNING|ERROR) /.test(l)), []);
      assert.deepStrictEqual(record.errors, [], 'no errors on the page');
      assert.deepStrictEqual(record.console.filter((m) => m.type === 'error'), [], 'no errors in the console');
      assert.deepStrictEqual(record.requests.filter((u) => !u.startsWith(shared.site.url) && !u.startsWith('data:')), [],
        'no request to another origin');
    } finally {
      await close();
    }
  });
}

test('with the camera denied the call shows no picture', { timeout: 60000 }, async () => {
  const { page, record, close } = await openPage(shared.browser, shared.site.url, { camera: 'deny' });
  try {
    await waitForLog(page, record, 'permission dialog: android.permission.CAMERA denied');
    await ringing(page, record);
    await tap(page, ...kAnswerButton);
    await waitForLog(page, record, '00:01');
    const seen = await colours(page, kPicture);
    assert.ok(seen.every(dark), `the call's dark backdrop only: ${JSON.stringify(seen)}`);
    const cameras = await page.evaluate(() => FakeCallHost.cameraStats());
    assert.ok(cameras.every((c) => !c.streaming && c.copied === 0), `no stream: ${JSON.stringify(cameras)}`);
  } finally {
    await close();
  }
});

test('a camera that goes away mid-call is logged, and the call goes on without a picture', { timeout: 60000 }, async () => {
  const { page, record, close } = await openPage(shared.browser, shared.site.url, { camera: 'grant' });
  try {
    await waitForLog(page, record, 'permission dialog: android.permission.CAMERA allowed');
    await ringing(page, record);
    await tap(page, ...kAnswerButton);
    await page.waitForFunction(() => FakeCallHost.cameraStats()[0]?.copied > 5, { timeout: 10000 });
    // The device goes: its track stops and says it ended, as when a camera is unplugged.
    await page.evaluate(() => {
      for (const video of FakeCallHost.cameraVideos()) {
        for (const track of video.srcObject.getVideoTracks()) {
          track.stop();
          track.dispatchEvent(new Event('ended'));
        }
      }
    });
    const start = Date.now();
    while (!engineLog(record).some((l) => / ERROR camera front: .*going on without a picture$/.test(l))) {
      assert.ok(Date.now() - start < 5000, 'the camera\'s end is logged');
      await sleep(50);
    }
    const timer = engineLog(record).filter((l) => / INFO 00:0\d$/.test(l)).length;
    await sleep(1200);
    assert.ok(engineLog(record).filter((l) => / INFO 00:0\d$/.test(l)).length > timer, 'the call goes on');
    assert.ok((await colours(page, kPicture)).every(dark), 'without a picture');
  } finally {
    await close();
  }
});

test('where the browser has no VideoFrame the picture comes by a canvas read-back', { timeout: 60000 }, async () => {
  const context = await shared.browser.createBrowserContext();
  await context.overridePermissions(new URL(shared.site.url).origin, ['camera']);
  try {
    const page = await context.newPage();
    await page.setViewport({ width: 405, height: 720, deviceScaleFactor: 2 });
    await page.evaluateOnNewDocument(() => { delete window.VideoFrame; });
    await page.goto(shared.site.url);
    await page.waitForFunction(() => FakeCallHost.frames.presented > 0);
    await tap(page, ...kStart);
    await sleep(1000);
    await tap(page, ...kAnswerButton);
    await page.waitForFunction(() => FakeCallHost.cameraStats()[0]?.copied > 5, { timeout: 10000 });
    assert.strictEqual((await page.evaluate(() => FakeCallHost.cameraStats()))[0].path, 'canvas');
    await sleep(300);
    const seen = await colours(page, kPicture);
    assert.ok(seen.filter(greenish).length > kPicture.length / 2, `the fake camera's green picture: ${JSON.stringify(seen)}`);
  } finally {
    await context.close();
  }
});

test('where the browser has no audio worklets the ringtone plays through a script processor', { timeout: 60000 }, async () => {
  const context = await shared.browser.createBrowserContext();
  try {
    const page = await context.newPage();
    await page.evaluateOnNewDocument(() => {
      Object.defineProperty(BaseAudioContext.prototype, 'audioWorklet', { value: undefined });
    });
    await page.setViewport({ width: 405, height: 720, deviceScaleFactor: 2 });
    await page.goto(shared.site.url);
    await page.waitForFunction(() => FakeCallHost.frames.presented > 0);
    await tap(page, ...kStart);
    await page.waitForFunction(() => FakeCallHost.audio.stats.level > 0.05, { timeout: 10000 });
    assert.strictEqual(await page.evaluate(() => FakeCallHost.audio.stats.kind), 'script-processor');
  } finally {
    await context.close();
  }
});

// The call's sounds as the page plays them (MP3 files decoded by the browser at the mixer's rate)
// against the desktop's WAV files: the same length, the sound starting at the same moment, the
// same loudness, and the same rise and fall over the clip (loudness of each tenth of a second).
const kEnvelopeSeconds = 0.1;
function envelope(samples, rate) {
  const step = Math.round(rate * kEnvelopeSeconds);
  const out = [];
  for (let at = 0; at + step <= samples.length; at += step) {
    let sum = 0;
    for (let i = at; i < at + step; ++i) sum += samples[i] * samples[i];
    out.push(Math.sqrt(sum / step));
  }
  return out;
}
function summary(samples, rate) {
  let sum = 0, onset = -1;
  for (let i = 0; i < samples.length; ++i) {
    sum += samples[i] * samples[i];
    if (onset < 0 && Math.abs(samples[i]) > 0.02) onset = i;
  }
  return { seconds: samples.length / rate, onset: onset / rate, rms: Math.sqrt(sum / samples.length), envelope: envelope(samples, rate) };
}
// A 16-bit PCM WAV file's first channel as floats (the desktop's sounds).
function pcmWav(file) {
  const bytes = fs.readFileSync(file);
  let at = 12, channels = 1, rate = 0;
  while (at + 8 <= bytes.length) {
    const id = bytes.toString('latin1', at, at + 4), size = bytes.readUInt32LE(at + 4);
    if (id === 'fmt ') [channels, rate] = [bytes.readUInt16LE(at + 10), bytes.readUInt32LE(at + 12)];
    if (id === 'data') {
      const frames = Math.floor(size / 2 / channels);
      const samples = new Float32Array(frames);
      for (let f = 0; f < frames; ++f) samples[f] = bytes.readInt16LE(at + 8 + 2 * channels * f) / 32768;
      return { samples, rate };
    }
    at += 8 + size + (size & 1);
  }
  throw new Error(`${file}: no samples`);
}

test('the call\'s sounds in the page are the desktop\'s: length, onset, loudness and envelope', { timeout: 60000 }, async () => {
  const { page, close } = await openPage(shared.browser, shared.site.url);
  try {
    await page.waitForFunction(() => FakeCallHost.frames.presented > 0
      && ['ringtone', 'voice'].every((name) => !FakeCallHost.laterFiles.coming(`/assets/sounds/${name}.wav`)), { timeout: 30000 });
    for (const name of ['ringtone', 'voice']) {
      const desktop = pcmWav(path.join(repo, 'assets', 'sounds', `${name}.wav`));
      const want = summary(desktop.samples, desktop.rate);
      const got = await page.evaluate((file) => {
        const bytes = Module.FS.readFile(file);  // 44 bytes of header, then float samples
        const wav = new DataView(bytes.buffer, bytes.byteOffset);
        const channels = wav.getUint16(22, true), rate = wav.getUint32(24, true);
        const all = new Float32Array(bytes.buffer.slice(bytes.byteOffset + 44, bytes.byteOffset + bytes.length));
        return { rate, samples: Array.from(all.filter((_, i) => i % channels === 0)) };
      }, `/assets/sounds/${name}.wav`);
      assert.strictEqual(got.rate, 48000, `${name}: at the mixer's rate`);
      const heard = summary(Float32Array.from(got.samples), got.rate);
      assert.ok(Math.abs(heard.seconds - want.seconds) < 0.03, `${name}: ${heard.seconds} s long (desktop ${want.seconds} s)`);
      assert.ok(Math.abs(heard.onset - want.onset) < 0.005, `${name}: starts at ${heard.onset} s (desktop ${want.onset} s)`);
      const db = 20 * Math.log10(heard.rms / want.rms);
      assert.ok(Math.abs(db) < 1, `${name}: loudness ${db.toFixed(2)} dB from the desktop's`);
      const n = Math.min(heard.envelope.length, want.envelope.length);
      const worst = Math.max(...want.envelope.slice(0, n).map((w, i) => Math.abs(heard.envelope[i] - w) / want.rms));
      // At 64 kbit/s the MP3 files lose some of the highest frequencies: about 0.45 dB, and at most
      // an eighth of the clip's loudness in a tenth of a second.
      assert.ok(worst < 0.2, `${name}: a tenth of a second differs from the desktop's by ${(100 * worst).toFixed(1)}% of the clip's loudness`);
    }
  } finally {
    await close();
  }
});
