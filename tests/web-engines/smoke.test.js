// The page in the other engines phones run it in, Firefox's and WebKit's, by mouse clicks: it
// loads and draws the menu; a whole call reaches the caller's answer, the camera's own frames on
// the screen and its sound playing from the first click on; and once the site is gone, a reload
// draws the menu from the service worker's copy.
'use strict';
const { describe, it, before, after } = require('node:test');
const assert = require('node:assert');
const { startSite, pngColours, near, logLine } = require('../web/support.js');
const { engines, kViewport, sleep } = require('./engines.js');

// Reference pixels of the 1080x1920 screen, which fills the page at 450/1080.
const kScale = kViewport.width / 1080;
const kStart = [540, 1040];
const kStartPill = [430, 972];      // the start button, above its label
const kAnswerButton = [777, 1612];  // the restart button once answered
const kAnswerPill = [200, 1325];    // the caller's answer, at its left end
const kGreen = [47, 191, 113];      // the start and answer buttons, the caller's answer
const kRestartGrey = [84, 110, 122];
// A grid over the full-screen camera picture, clear of the top bar, the small picture and the pills.
const kPicture = [];
for (let x = 40; x <= 700; x += 20) for (let y = 220; y <= 1000; y += 20) kPicture.push([x, y]);
const css = ([x, y]) => [x * kScale, y * kScale];

// Polls condition(...args) in the page until it holds.
async function waitFor(page, condition, what, timeout = 20000, ...args) {
  const holds = () => page.evaluate(condition, ...args).catch((e) => { throw new Error(`${what}: ${e.message}`); });
  for (const until = Date.now() + timeout; !(await holds());) {
    if (Date.now() > until) throw new Error(`${what}: not within ${timeout} ms`);
    await sleep(100);
  }
}

// The colours the screen shows at reference points, from a screenshot decoded by the page itself.
async function screenColours(page, points) {
  return page.evaluate(pngColours, await page.screenshot(), points.map(css));
}

// The camera's own frame at the same points, placed as the app shows it (covering the screen,
// centred): for each point the colours within a CSS pixel of it, where scaling may have put its own.
function cameraColours(page, points) {
  return page.evaluate((points) => {
    const video = FakeCallHost.cameraVideos()[0];
    const { videoWidth: width, videoHeight: height } = video;
    const context = new OffscreenCanvas(width, height).getContext('2d');
    context.drawImage(video, 0, 0);
    const scale = Math.max(innerWidth / width, innerHeight / height);
    const colour = (x, y) => {
      const at = [Math.round((x - innerWidth / 2) / scale + width / 2), Math.round((y - innerHeight / 2) / scale + height / 2)];
      return [...context.getImageData(...at, 1, 1).data.slice(0, 3)];
    };
    return points.map(([x, y]) => [-1, 0, 1].flatMap((dx) => [-1, 0, 1].map((dy) => colour(x + dx, y + dy))));
  }, points.map(css));
}

const audioStats = (page) => page.evaluate(() => ({ ...FakeCallHost.audio.stats, state: FakeCallHost.audio.context?.state }));
const engineLines = async (page) => (await page.log()).filter((l) => logLine.test(l));

for (const engine of engines) {
  describe(engine.name, { timeout: 120000 }, () => {
    let site, browser, page;
    before(async () => {
      [site, browser] = await Promise.all([startSite(), engine.launch()]);
    });
    after(async () => {
      await page?.close();
      await browser?.close();
      await site?.close();
    });

    it('loads and draws the menu', async () => {
      page = await browser.open(site.url);
      await waitFor(page, () => FakeCallHost.frames.presented > 0 || !document.getElementById('message').hidden, 'a first frame');
      assert.strictEqual(await page.evaluate(() => document.getElementById('message').textContent), '', 'no message instead of the app');
      assert.ok(near((await screenColours(page, [kStartPill]))[0], kGreen), 'the start button');
    });

    it('a whole call by clicks: sound from the first click, the camera\'s own frames, the caller\'s answer', async () => {
      await page.click(...css(kStart));
      await waitFor(page, () => FakeCallHost.audio.context?.state === 'running' && FakeCallHost.audio.stats.level > 0.05,
        'the ringtone playing after the click', 10000);
      assert.ok(near((await screenColours(page, [kAnswerButton]))[0], kGreen), 'the answer button');

      await page.click(...css(kAnswerButton));
      const answeredAt = Date.now();
      const answeredAtPage = await page.evaluate(() => performance.now());
      await waitFor(page, () => FakeCallHost.cameraStats()[0]?.copied > 5, 'the camera\'s frames copied', 10000);
      await sleep(300);
      // Frames go on changing: a point shows the frame before the screenshot or the one after it.
      const before = await cameraColours(page, kPicture);
      const [restart, ...seen] = await screenColours(page, [kAnswerButton, ...kPicture]);
      const after = await cameraColours(page, kPicture);
      assert.ok(near(restart, kRestartGrey), 'the restart button in place of the answer button');
      // WebKit's mock camera is mostly black: its bright points (text, shapes) must be on the screen too.
      const alike = seen.map((c, i) => [...before[i], ...after[i]].some((camera) => near(c, camera, 32)));
      const bright = before.map(([, , , , [r, g, b]]) => r + g + b > 150);  // the point itself, amid its neighbours
      const brightAlike = alike.filter((same, i) => same && bright[i]).length, brightCount = bright.filter((b) => b).length;
      const shown = { alike: alike.filter((same) => same).length, of: kPicture.length, brightAlike, brightCount };
      assert.ok(shown.alike >= 0.9 * shown.of && brightCount >= 20 && brightAlike >= 0.8 * brightCount,
        `the screen shows the camera's frames: ${JSON.stringify(shown)}`);

      // The answer comes two seconds after the click, on the page's clock (which a busy machine slows).
      await sleep(Math.max(0, answeredAt + 2000 - Date.now()));
      const until = Date.now() + 5000;
      let [pill] = await screenColours(page, [kAnswerPill]);
      while (!near(pill, kGreen) && Date.now() < until) [pill] = await screenColours(page, [kAnswerPill]);
      assert.ok(near(pill, kGreen), `the caller's answer after two seconds: ${pill}`);
      await waitFor(page, (since) => FakeCallHost.audio.levels.some(({ at, level }) => at > since + 2000 && level > 0.05),
        'the caller\'s voice after the answer', 5000, answeredAtPage);

      const stats = await audioStats(page);
      assert.strictEqual(stats.kind, 'worklet');
      assert.ok(stats.played > 48000, `sound flowed: ${JSON.stringify(stats)}`);
      const lines = await engineLines(page);
      assert.ok(lines.some((l) => l.endsWith(' INFO beat')) && lines.some((l) => l.endsWith(' INFO 00:02')), 'the log: beats, the timer');
      assert.deepStrictEqual(lines.filter((l) => / (WARNING|ERROR) /.test(l)), []);
      assert.deepStrictEqual((await page.log()).filter((l) => l.startsWith('page error')), []);
    });

    it('with the site gone, a reload draws the menu from the service worker', async () => {
      await waitFor(page, () => navigator.serviceWorker.controller !== null, 'the service worker in control');
      await site.close();
      site = null;
      await page.reload();
      await waitFor(page, () => FakeCallHost.frames.presented > 0 || !document.getElementById('message').hidden, 'a first frame offline');
      assert.strictEqual(await page.evaluate(() => document.getElementById('message').textContent), '', 'no message instead of the app');
      assert.ok(near((await screenColours(page, [kStartPill]))[0], kGreen), 'the start button');
    });
  });
}
