// A caller made on the page by touch, typing into the page's own <input> (a phone's keyboard) and
// the file chooser, kept in the browser's own storage: found again after a reload, and chosen.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const path = require('path');
const { repo, launchBrowser, startSite, openPage, sleep, tap } = require('./support.js');

// Reference pixels of what is tapped (the scenes' anchors on the 1080x1920 screen).
const kCallersButton = [907, 86];
const kNewCaller = [350, 1810];
const kNameBox = [540, 530];
const kNameInText = [150, 520];  // inside "Kim Park", set from the box's left edge (80)
const kPictureBox = [390, 998];
const kVoiceBox = [390, 1154];
const kSave = [310, 1810];
const kFirstChoose = [595, 685];
const kRecord = [880, 1154];
const kKeepRecording = [310, 1210];

test('a caller typed on the page is kept across a reload', { timeout: 120000 }, async () => {
  const [browser, site] = await Promise.all([launchBrowser(), startSite()]);
  try {
    const { page, record } = await openPage(browser, site.url);
    await page.waitForFunction(() => FakeCallHost.frames.presented > 0, { timeout: 60000, polling: 100 });
    await sleep(500);
    const input = async () => page.$eval('#text-field', (e) => ({ type: e.type, focused: document.activeElement === e }));
    const steps = [
      [kCallersButton], [kNewCaller],
      [kNameBox, async () => {
        assert.deepStrictEqual(await input(), { type: 'text', focused: true }, 'an <input> for the keyboard');
        await page.keyboard.type('Kim Park');
      }],
      [kPictureBox, async () => {
        assert.strictEqual((await input()).type, 'file');
        await (await page.$('#text-field')).uploadFile(path.join(repo, 'assets', 'pictures', 'pill.png'));
      }],
      [kVoiceBox, async () => (await page.$('#text-field')).uploadFile(path.join(repo, 'assets', 'sounds', 'voice.wav'))],
      [kNameInText, async () => {
        const caret = await page.$eval('#text-field', (e) => [e.value, e.selectionStart, e.selectionEnd]);
        assert.ok(caret[1] > 0 && caret[1] < 'Kim Park'.length && caret[1] === caret[2],
          `the tap inside the text put the <input>'s caret there: ${caret}`);
      }],
      [kSave], [kFirstChoose],
    ];
    for (const [point, then] of steps) {
      await tap(page, ...point);
      await sleep(400);  // the next scene loads at the end of a frame
      if (then) {
        await then();
        await sleep(400);  // a chosen file is decoded and written in the background
      }
    }
    await sleep(500);  // written back to IndexedDB in the background

    const reloaded = async (how) => {
      await page.reload();
      // The menu shows while the callers are read: they are in once the page no longer waits for them.
      await page.waitForFunction(() => FakeCallHost.frames.presented > 0 && !FakeCallHost.laterFiles.coming('/data'),
        { timeout: 60000, polling: 100 });
      const kept = await page.evaluate(() => {
        const folder = '/data/fakecall/callers/1/';
        const caller = JSON.parse(Module.FS.readFile(`${folder}caller.json`, { encoding: 'utf8' }));
        const png = new DataView(Module.FS.readFile(folder + caller.picture).buffer);
        return { caller, chosen: Module.FS.readFile('/data/fakecall/chosen', { encoding: 'utf8' }),
          side: [png.getUint32(16), png.getUint32(20)], voiceBytes: Module.FS.stat(folder + caller.voice).size };
      });
      assert.strictEqual(kept.caller.name, 'Kim Park', how);
      assert.strictEqual(kept.chosen, '1', how);
      assert.deepStrictEqual(kept.side, [460, 460], `${how}: the picture cropped square and scaled`);
      assert.ok(kept.voiceBytes > 7 * 48000 * 8, `${how}: the voice at 48 kHz stereo floats: ${kept.voiceBytes} bytes`);
    };
    await reloaded('reloaded');
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 20000 });
    await page.setOfflineMode(true);
    await reloaded('reloaded offline');
    await page.setOfflineMode(false);
    assert.deepStrictEqual(record.errors, []);
    const elsewhere = record.requests.filter((url) => new URL(url).origin !== new URL(site.url).origin);
    assert.deepStrictEqual(elsewhere, [], 'nothing is sent anywhere');
  } finally {
    await browser.close();
    await site.close();
  }
});

test('storage the browser refuses is said on the page, and the app still starts', { timeout: 120000 }, async () => {
  const [browser, site] = await Promise.all([launchBrowser(), startSite()]);
  try {
    const context = await browser.createBrowserContext();
    await context.overridePermissions(new URL(site.url).origin, ['camera']);
    const page = await context.newPage();
    const warnings = [];
    page.on('console', (m) => warnings.push(m.text()));
    await page.evaluateOnNewDocument(() => {
      IDBFactory.prototype.open = () => { throw new DOMException('refused for the test', 'SecurityError'); };
    });
    await page.goto(site.url);
    await page.waitForFunction(() => FakeCallHost.frames.presented > 0, { timeout: 60000, polling: 100 });
    const note = await page.$eval('#note', (e) => (e.hidden ? '' : e.textContent));
    assert.match(note, /keeps no data for the page/);
    assert.ok(warnings.some((w) => w.includes('the callers cannot be kept in this browser')), warnings.join('\n'));
  } finally {
    await browser.close();
    await site.close();
  }
});

test('the menu does not wait for the saved callers: a screen opened before they are read shows them once they are', { timeout: 120000 }, async () => {
  const [browser, site] = await Promise.all([launchBrowser(), startSite()]);
  try {
    const { page, record } = await openPage(browser, site.url);
    await page.waitForFunction(() => FakeCallHost.frames.presented > 0, { timeout: 60000, polling: 100 });
    await page.evaluate(() => new Promise((done, fail) => {
      Module.FS.mkdirTree('/data/fakecall/callers/1');
      Module.FS.writeFile('/data/fakecall/callers/1/caller.json', '{"name": "Kim Park", "message": "", "answer": "", "generation": 1}');
      Module.FS.syncfs(false, (e) => (e ? fail(e) : done()));
    }));
    // From the reload on, the browser's storage answers only once the test lets it.
    await page.evaluateOnNewDocument(() => {
      let release;
      const held = new Promise((done) => { release = done; });
      window.releaseStorage = () => release();
      const open = IDBFactory.prototype.open;
      IDBFactory.prototype.open = function (...args) {
        const request = open.apply(this, args);
        Object.defineProperty(request, 'onsuccess', {
          set(handler) { request.addEventListener('success', (e) => held.then(() => handler.call(request, e))); },
        });
        return request;
      };
    });
    await page.reload();
    await page.waitForFunction(() => FakeCallHost.frames.presented > 0, { timeout: 60000, polling: 100 });
    await sleep(500);
    const buttons = () => page.$$eval('#twins button', (list) => list.map((b) => b.textContent));
    await tap(page, ...kCallersButton);
    await sleep(1000);
    assert.ok((await buttons()).includes('Callers'), 'the callers\' screen waits for them: the menu still shows');
    await page.evaluate(() => window.releaseStorage());
    await page.waitForFunction(() => [...document.querySelectorAll('#twins button')].some((b) => b.textContent === 'Edit'),
      { timeout: 10000, polling: 100 });
    assert.strictEqual((await buttons()).filter((name) => name === 'Choose').length, 2, 'the project\'s caller and the saved one');
    assert.deepStrictEqual(record.errors, []);
  } finally {
    await browser.close();
    await site.close();
  }
});

test('a voice recorded from the microphone is the caller\'s voice', { timeout: 120000 }, async () => {
  const [browser, site] = await Promise.all([launchBrowser(), startSite()]);
  try {
    const { page, context, record } = await openPage(browser, site.url);
    await context.overridePermissions(new URL(site.url).origin, ['camera', 'microphone']);
    await page.waitForFunction(() => FakeCallHost.frames.presented > 0, { timeout: 60000, polling: 100 });
    await sleep(500);
    for (const [point, wait] of [[kCallersButton, 400], [kNewCaller, 400], [kNameBox, 400]]) {
      await tap(page, ...point);
      await sleep(wait);
    }
    await page.keyboard.type('Mic');
    await tap(page, ...kRecord);
    await sleep(2000);  // Chromium's fake microphone beeps
    for (const point of [kKeepRecording, kSave]) {
      await tap(page, ...point);
      await sleep(500);
    }
    const voice = await page.evaluate(() => {
      const folder = '/data/fakecall/callers/1/';
      const caller = JSON.parse(Module.FS.readFile(`${folder}caller.json`, { encoding: 'utf8' }));
      const samples = new Float32Array(Module.FS.readFile(folder + caller.voice).buffer.slice(44));
      return { seconds: samples.length / 2 / 48000, peak: samples.reduce((m, s) => Math.max(m, Math.abs(s)), 0) };
    });
    assert.ok(voice.seconds > 1 && voice.seconds < 3, `recorded for the two seconds: ${voice.seconds} s`);
    assert.ok(voice.peak > 0.05, `the fake microphone's tone reached the recording: peak ${voice.peak}`);
    assert.deepStrictEqual(record.errors, []);
  } finally {
    await browser.close();
    await site.close();
  }
});

test('a microphone the browser refuses is said on the caller\'s page, and no empty voice is kept', { timeout: 120000 }, async () => {
  const [browser, site] = await Promise.all([launchBrowser(), startSite()]);
  try {
    const { page, record } = await openPage(browser, site.url);  // the camera allowed, not the microphone
    await page.waitForFunction(() => FakeCallHost.frames.presented > 0, { timeout: 60000, polling: 100 });
    await sleep(500);
    for (const point of [kCallersButton, kNewCaller, kNameBox]) {
      await tap(page, ...point);
      await sleep(400);
    }
    await page.keyboard.type('Quiet');
    await tap(page, ...kRecord);
    await page.waitForFunction(() => document.getElementById('live').textContent.includes('The microphone cannot be used'),
      { timeout: 10000, polling: 100 });
    assert.match(await page.$eval('#live', (e) => e.textContent), /The microphone cannot be used: the browser was not allowed to use it/);
    await tap(page, ...kSave);  // the recording's panel is gone: the page's Save is there
    await sleep(500);
    const kept = await page.evaluate(() => JSON.parse(Module.FS.readFile('/data/fakecall/callers/1/caller.json', { encoding: 'utf8' })));
    assert.strictEqual(kept.name, 'Quiet');
    assert.strictEqual(kept.voice, undefined, 'no voice kept: the project\'s answers');
    assert.ok(record.console.some((m) => m.text.includes('microphone: cannot be used')), 'and in the log');
    assert.deepStrictEqual(record.errors, []);
  } finally {
    await browser.close();
    await site.close();
  }
});
