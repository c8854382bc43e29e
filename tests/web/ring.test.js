// A call that rings later, in the browser. The tap that schedules it takes the page to full
// screen and keeps the screen on; hidden behind another tab past its time, the page rings as
// soon as it is shown, takes the wake lock again and vibrates in the ring pattern; decline lets
// go of all three. The manifest's shortcut and ?call= links schedule a call; an unknown name is
// a notice, and another site's link is refused.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const path = require('path');
const { site, withBrowserAndSite, openPage, engineLog, waitForLog, sleep, tap, colours, near } = require('./support.js');

// Reference pixels (1080x1920).
const kLater = [865, 1040];
const kIn10s = [540, 630];
const kDecline = [302, 1613];
const kRingPattern = [1000, 500, 1000, 2500];

const shared = withBrowserAndSite(test);

// In the page, before its scripts: vibration, the wake lock and full screen recorded in
// window.deviceCalls, with whether a tap's activation was still there. A wake lock is released
// when the page is hidden, as browsers do.
function spyOnDevices() {
  window.deviceCalls = [];
  const note = (call) => deviceCalls.push({ ...call, activation: navigator.userActivation.isActive });
  Object.defineProperty(Navigator.prototype, 'vibrate', {
    configurable: true, value: (pattern) => { note({ name: 'vibrate', pattern }); return true; },
  });
  const live = new Set();
  const wakeLock = {
    request: async (type) => {
      note({ name: 'wakeLock.request', type });
      const sentinel = new EventTarget();
      sentinel.release = async () => { note({ name: 'release' }); live.delete(sentinel); };
      live.add(sentinel);
      return sentinel;
    },
  };
  Object.defineProperty(Navigator.prototype, 'wakeLock', { configurable: true, get: () => wakeLock });
  document.addEventListener('visibilitychange', () => {
    if (!document.hidden) return;
    for (const sentinel of live) sentinel.dispatchEvent(new Event('release'));
    live.clear();
  });
  let fullscreen = null;
  Object.defineProperty(Document.prototype, 'fullscreenElement', { configurable: true, get: () => fullscreen });
  Element.prototype.requestFullscreen = function (options) {
    note({ name: 'requestFullscreen', options });
    fullscreen = this;
    return Promise.resolve();
  };
  Document.prototype.exitFullscreen = function () {
    note({ name: 'exitFullscreen' });
    fullscreen = null;
    return Promise.resolve();
  };
}

const calls = (page, name) => page.evaluate((n) => deviceCalls.filter((c) => c.name === n), name);

test('a call in 10 s: full screen and the wake lock from the tap; hidden past its time, it rings when shown; decline lets go', { timeout: 90000 }, async () => {
  const { page, context, record, close } = await openPage(shared.browser, shared.site.url, { init: spyOnDevices });
  try {
    await waitForLog(page, record, 'permission dialog: android.permission.CAMERA allowed');
    await tap(page, ...kLater);
    await sleep(300);
    await tap(page, ...kIn10s);
    await waitForLog(page, record, 'call due in 10 s');
    assert.deepStrictEqual(await calls(page, 'requestFullscreen'), [{ name: 'requestFullscreen', options: { navigationUI: 'hide' }, activation: true }],
      'full screen asked for while the tap still counts');
    assert.deepStrictEqual((await calls(page, 'wakeLock.request')).map((c) => c.type), ['screen']);
    assert.ok(near((await colours(page, [[540, 960]]))[0], [0, 0, 0], 4), 'the screen is black');

    const other = await context.newPage();
    await other.bringToFront();
    await page.waitForFunction(() => document.hidden, { timeout: 5000 });
    await sleep(11000);
    assert.ok(!engineLog(record).some((l) => l.includes('vibrate [')), 'a hidden page runs no frames');
    await page.bringToFront();
    await waitForLog(page, record, `vibrate [${kRingPattern.join(', ')}] repeated`, 3000);
    assert.deepStrictEqual((await calls(page, 'vibrate'))[0].pattern, kRingPattern, 'the ring pattern');
    assert.strictEqual((await calls(page, 'wakeLock.request')).length, 2, 'taken again once shown');

    await tap(page, ...kDecline);
    await waitForLog(page, record, 'full screen off');
    await page.waitForFunction(() => deviceCalls.some((c) => c.name === 'release'), { timeout: 3000 });
    assert.deepStrictEqual((await calls(page, 'vibrate')).at(-1).pattern, 0, 'the vibration stopped');
    assert.strictEqual((await calls(page, 'exitFullscreen')).length, 1);
    assert.deepStrictEqual(record.errors, []);
  } finally {
    await close();
  }
});

test('the manifest\'s shortcut opens a call on the black screen', { timeout: 60000 }, async () => {
  const manifest = JSON.parse(fs.readFileSync(path.join(site, 'manifest.webmanifest'), 'utf8'));
  const shortcut = manifest.shortcuts.find((s) => s.name === 'Call in 10 s');
  assert.ok(shortcut, 'a shortcut "Call in 10 s"');
  const { page, record, close } = await openPage(shared.browser, new URL(shortcut.url, shared.site.url).href);
  try {
    await waitForLog(page, record, 'call due in 10 s');
    await sleep(300);
    assert.ok(near((await colours(page, [[540, 960]]))[0], [0, 0, 0], 4), 'the screen is black');
  } finally {
    await close();
  }
});

test('?call= with a name no caller has is a notice; another site\'s link is refused', { timeout: 60000 }, async () => {
  {
    const { page, record, close } = await openPage(shared.browser, `${shared.site.url}?call=Nobody&in=5`);
    try {
      await waitForLog(page, record, 'call: No saved caller is named "Nobody"');
      assert.ok(!engineLog(record).some((l) => l.includes('call due')), 'nothing scheduled');
    } finally {
      await close();
    }
  }
  const otherSite = shared.site.url.replace('127.0.0.1', 'localhost');
  const link = shared.site.write('link.html', `<a id="link" href="${shared.site.url}?call=Alex%20Morgan&in=1">call</a>`);
  const { page, close } = await openPage(shared.browser, `${otherSite}${link}`);
  try {
    await Promise.all([page.waitForNavigation(), page.click('#link')]);
    await page.waitForFunction(() => !document.getElementById('message').hidden, { timeout: 20000 });
    assert.match(await page.$eval('#message', (el) => el.textContent), /^fakecall: call= came in a link of another site/);
  } finally {
    await close();
  }
});
