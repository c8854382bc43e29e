// The page's start as a phone on a slow network sees it: the app's face (name, icon, progress of
// the download) drawn by index.html itself while the program is still on its way, and gone once
// the app's first frame is drawn; before that frame, only what it needs is fetched.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { site, repo, openPage, colours, near, tap, sleep, engineLog, waitForLog, withBrowserAndSite } = require('./support.js');
const { startServer } = require('../../scripts/web-serve.js');

const kScale = 405 / 1080;
const kStart = [540, 1040];         // the menu's start button
const kAnswerButton = [777, 1612];
const kGreen = [47, 191, 113];     // the answer button
const kSubtitle = { text: 'A pretend video call, on cue', y: 629, from: 270, to: 810 };  // under the menu's title
const shared = withBrowserAndSite(test);

// The site served with one file's answer held back until release(); run(page, record, release)
// on a page opened there (at query, and with the test's own files at /fixtures/ when it has some).
async function withFileHeld(urlPath, run, { query = '', fixtures = null } = {}) {
  let release;
  const held = new Promise((done) => { release = done; });
  const mounts = fixtures ? { '/': site, '/fixtures': fixtures } : { '/': site };
  const server = await startServer({ mounts, hold: (p) => (p === urlPath ? held : null) });
  try {
    const { page, record, close } = await openPage(shared.browser, `${server.url}${query}`);
    try {
      await run(page, record, release);
    } finally {
      await close();
    }
  } finally {
    release();
    await server.close();
  }
}

test('the splash shows while the program has not arrived, with its progress, and goes at the first frame', { timeout: 60000 }, async () => {
  await withFileHeld('/fakecall.wasm', async (page, record, release) => {
    await page.waitForFunction(() => {
      const bar = document.querySelector('#splash [role=progressbar]');
      return bar && Number(bar.getAttribute('aria-valuenow')) >= 50 && document.querySelector('#splash img').complete;
    }, { timeout: 20000 });
    const splash = await page.evaluate(() => {
      const icon = document.querySelector('#splash img').getBoundingClientRect();
      return { text: document.getElementById('splash').innerText.trim(), progress: Number(document.querySelector('#progress').getAttribute('aria-valuenow')),
        icon: [icon.x + icon.width / 2, icon.y + icon.height / 2], presented: FakeCallHost.frames.presented };
    });
    assert.strictEqual(splash.text, 'Fake Call');
    assert.ok(splash.progress < 100, `the held program is not counted as arrived (${splash.progress}%)`);
    assert.strictEqual(splash.presented, 0, 'no frame before the program');
    const [icon] = await colours(page, [splash.icon.map((v) => v / kScale)]);
    assert.ok(icon.some((c) => c > 40), `the icon is on the screen (${icon})`);
    assert.ok(!record.requests.some((u) => u.endsWith('service-worker.js')), 'no worker before the first frame');

    release();
    await page.waitForFunction(() => FakeCallHost.frames.presented > 0, { timeout: 30000 });
    await page.waitForFunction(() => document.getElementById('splash') === null, { timeout: 5000 });
    assert.deepStrictEqual(record.errors, []);
  });
});

// What the first frame needs, and nothing that can come after it (the call screen's sounds, the
// worker and what it caches, the sound worklet, the large icon).
test('before its first frame a first visit fetches only the page, the program and its files', { timeout: 60000 }, async () => {
  const { page, close } = await openPage(shared.browser, shared.site.url);
  try {
    await page.waitForFunction(() => performance.getEntriesByName('fakecall-first-frame').length > 0, { timeout: 30000 });
    const fetched = await page.evaluate(() => {
      const first = performance.getEntriesByName('fakecall-first-frame')[0].startTime;
      return performance.getEntriesByType('resource').filter((e) => e.startTime < first).map((e) => new URL(e.name).pathname);
    });
    // The program itself comes through the worker that compiles it, whose fetches are its own.
    assert.deepStrictEqual([...new Set(fetched)].sort(), ['/boot.js', '/compile-program.js', '/fakecall.data', '/fakecall.js',
      '/host.js', '/icon-192.png', '/output-queue.js']);
  } finally {
    await close();
  }
});

// The menu is set in the first cut of the regular font: a text with a character the cut lacks
// (a caller's name in Cyrillic, say) is not drawn in its empty boxes, but once the whole font
// has come.
test('a text with a character the first font lacks shows once the whole font has come', { timeout: 60000 }, async () => {
  const fixtures = fs.mkdtempSync(path.join(os.tmpdir(), 'fakecall-font-'));
  const menu = fs.readFileSync(path.join(repo, 'assets', 'scenes', 'menu.json'), 'utf8');
  assert.ok(menu.includes(kSubtitle.text));
  fs.writeFileSync(path.join(fixtures, 'menu.json'), menu.replace(kSubtitle.text, 'Звонок понарошку'));
  // The subtitle's row, in reference pixels: the light pixels of its letters.
  const row = [];
  for (let x = kSubtitle.from; x <= kSubtitle.to; x += 3) for (const dy of [-9, -3, 3, 9]) row.push([x, kSubtitle.y + dy]);
  const lettered = async (page) => (await colours(page, row)).filter((c) => c.every((v) => v > 150)).length;
  try {
    await withFileHeld('/fonts/DejaVuSans.ttf', async (page, record, release) => {
      await page.waitForFunction(() => FakeCallHost.frames.presented > 0, { timeout: 30000 });
      await sleep(500);
      assert.strictEqual(await lettered(page), 0, 'no subtitle (nor empty boxes) before the whole font');
      assert.ok((await colours(page, [kStart]))[0].some((v) => v > 100), 'the rest of the menu shows');
      release();
      await page.waitForFunction(() => !FakeCallHost.laterFiles.coming('/fonts/DejaVuSans.ttf'), { timeout: 10000 });
      await sleep(500);
      assert.ok(await lettered(page) > 10, 'the subtitle once the whole font is in');
      assert.deepStrictEqual(engineLog(record).filter((l) => / (WARNING|ERROR) /.test(l)), []);
      assert.deepStrictEqual(record.errors, []);
    }, { query: '?override=scenes/menu.json@fixtures/menu.json', fixtures });
  } finally {
    fs.rmSync(fixtures, { recursive: true, force: true });
  }
});

// The sounds (and the whole fonts) come after the menu shows: a call started before they are
// in waits on the menu, showing the wait's progress, and rings once the last has come.
test('a call started before its sounds have come waits with its progress, then rings', { timeout: 60000 }, async () => {
  await withFileHeld('/sounds/voice.mp3', async (page, record, release) => {
    await page.waitForFunction(() => FakeCallHost.frames.presented > 0, { timeout: 30000 });
    await page.waitForFunction(() => ['/assets/sounds/ringtone.wav', '/fonts/DejaVuSans.ttf', '/fonts/DejaVuSans-Bold.ttf']
      .every((f) => !FakeCallHost.laterFiles.coming(f)), { timeout: 10000 });
    await tap(page, ...kStart);
    await page.waitForFunction(() => !document.getElementById('wait').hidden, { timeout: 5000 });
    const progress = await page.evaluate(() => Number(document.querySelector('#wait [role=progressbar]').getAttribute('aria-valuenow')));
    assert.ok(progress >= 75 && progress < 100, `three files of four are in (${progress}%)`);
    await sleep(500);
    assert.ok(!near((await colours(page, [kAnswerButton]))[0], kGreen), 'the menu still shows, not the call');
    assert.ok(!engineLog(record).some((l) => / beat$/.test(l)), 'nothing rings yet');

    release();
    await waitForLog(page, record, 'beat');  // the call's screen, pulsing to its ringtone
    assert.ok(await page.evaluate(() => document.getElementById('wait').hidden), 'the wait is gone');
    assert.ok(near((await colours(page, [kAnswerButton]))[0], kGreen), 'the answer button');
    assert.deepStrictEqual(engineLog(record).filter((l) => / (WARNING|ERROR) /.test(l)), []);
    assert.deepStrictEqual(record.errors, []);
  });
});
