// One replay script, one engine log: the desktop's headless run and the page at the same fixed
// frame time write the same lines at the same app times. One line may come later on the page:
// the camera permission's answer. The desktop's headless dialog answers at the start of the
// frame after the request; the browser answers through a promise (navigator.permissions), which
// settles in a task after the frame that asked, so the page takes it a frame (or, on a busy
// machine, a few) later.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const path = require('path');
const { launchBrowser, startSite, openPage, engineLog, runDesktop } = require('./support.js');

const kPermission = 'INFO permission dialog: android.permission.CAMERA allowed';
const kScript = [
  '0.5 press StartCall',
  '2.5 press AnswerButton   # the answer and its voice at 4.5',
  '6 press RestartButton',
  '6.5 press AnswerButton',
  '7.5 press EndCallButton',
  '8 key Escape',
  '',
].join('\n');

test('a replay script gives the desktop\'s headless log in the page at a fixed frame time', { timeout: 120000 }, async () => {
  const [browser, site] = await Promise.all([launchBrowser(), startSite()]);
  try {
    const script = site.write('call.txt', kScript);
    const desktop = runDesktop(['--headless', '--fps', '60', '--script', path.join(site.fixtures, 'call.txt'), '--log', '-']);
    assert.strictEqual(desktop.status, 0, desktop.stderr);
    const expected = desktop.stdout.trim().split('\n');

    const { page, record } = await openPage(browser, `${site.url}?fixed=60&script=${script}`, { camera: 'grant' });
    await page.waitForFunction(() => FakeCallHost.finished !== null, { timeout: 100000, polling: 200 });
    assert.strictEqual(await page.evaluate(() => FakeCallHost.finished), 0);
    const got = engineLog(record);

    const time = (line) => Number(line.split(' ')[0]);
    const permission = (lines) => lines.find((l) => l.endsWith(kPermission));
    assert.ok(time(permission(got)) >= time(permission(expected)) && time(permission(got)) < time(permission(expected)) + 0.5,
      `the permission's answer: ${permission(got)} (desktop: ${permission(expected)})`);
    const rest = (lines) => lines.filter((l) => !l.endsWith(kPermission));
    assert.ok(rest(expected).length > 100, 'a log worth comparing');
    assert.deepStrictEqual(rest(got), rest(expected));
  } finally {
    await browser.close();
    await site.close();
  }
});
