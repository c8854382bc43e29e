// The page on emulated phones, by touch: the screen filled to every edge at 20:9 and in
// landscape, taps reaching the buttons where the layout puts them, the safe area kept clear; and
// without sight: the buttons in the accessibility tree by their names, pressed through it, and
// the call's timer in a polite live region; with the camera refused, a note that says so and asks again;
// without a camera, a note that none was found.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { withBrowserAndSite, openPage, engineLog, waitForLog, sleep, coloursAt, near } = require('./support.js');

const shared = withBrowserAndSite(test);

// Where the app puts a reference point on a page of that CSS size: the canvas 1080 wide and as
// tall as the page's shape asks (1440 to 2640), fitted and centred in the area the insets leave.
function layoutOf(width, height, { top = 0, bottom = 0 } = {}) {
  const areaHeight = height - top - bottom;
  const referenceHeight = Math.min(2640, Math.max(1440, (1080 * areaHeight) / width));
  const scale = Math.min(width / 1080, areaHeight / referenceHeight);
  const left = (width - 1080 * scale) / 2, first = top + (areaHeight - referenceHeight * scale) / 2;
  return { referenceHeight, at: ([x, y]) => [left + x * scale, first + y * scale] };
}
// Reference points, y from the canvas's bottom edge where the scene anchors them there.
const kStartFromBottom = [540, 880];
const kDebuggerFromBottom = [750, 110];  // its pill, left of its label
const kAnswerFromBottom = [777.6, 307.2];
const kPurple = [142, 68, 173];

const phones = [
  { name: '412x915', width: 412, height: 915, deviceScaleFactor: 2.625 },
  { name: '360x800', width: 360, height: 800, deviceScaleFactor: 3 },
  { name: 'landscape 915x412', width: 915, height: 412, deviceScaleFactor: 2.625 },
];

async function asPhone(page, phone) {
  await page.setViewport({ width: phone.width, height: phone.height, deviceScaleFactor: phone.deviceScaleFactor,
    isMobile: true, hasTouch: true });
  await page.waitForFunction(() => FakeCallHost.frames.presented > 0);
  await sleep(300);  // a frame at the new size
}

for (const phone of phones) {
  test(`${phone.name}: no bars, and touches start and answer the call`, { timeout: 60000 }, async () => {
    const { page, record, close } = await openPage(shared.browser, shared.site.url);
    try {
      await asPhone(page, phone);
      const { width: w, height: h } = phone;
      const edges = [[1, 1], [w / 2, 1], [w - 2, 1], [1, h / 2], [w - 2, h / 2], [1, h - 2], [w / 2, h - 2], [w - 2, h - 2]];
      for (const [i, c] of (await coloursAt(page, edges)).entries())
        assert.ok(Math.max(...c) > 20, `the backdrop reaches ${edges[i]}: ${c}`);
      const layout = layoutOf(w, h);
      const fromBottom = ([x, y]) => layout.at([x, layout.referenceHeight - y]);
      await page.touchscreen.tap(...fromBottom(kStartFromBottom));
      await waitForLog(page, record, 'beat');
      await page.touchscreen.tap(...fromBottom(kAnswerFromBottom));
      await waitForLog(page, record, '00:01');
      assert.deepStrictEqual(engineLog(record).filter((l) => / ERROR /.test(l)), []);
    } finally {
      await close();
    }
  });
}

test('the safe area\'s insets keep the buttons clear of a home bar', { timeout: 60000 }, async () => {
  const { page, close } = await openPage(shared.browser, shared.site.url);
  try {
    await asPhone(page, phones[0]);
    // The page reads env(safe-area-inset-*) through this probe's padding: a home bar of 100 CSS pixels.
    await page.evaluate(() => { document.getElementById('safe-area').style.padding = '0 0 100px 0'; });
    await sleep(500);
    const inset = layoutOf(412, 915, { bottom: 100 }), plain = layoutOf(412, 915);
    const [x, y] = inset.at([kDebuggerFromBottom[0], inset.referenceHeight - kDebuggerFromBottom[1]]);
    const [, yPlain] = plain.at([kDebuggerFromBottom[0], plain.referenceHeight - kDebuggerFromBottom[1]]);
    const [moved, under] = await coloursAt(page, [[x, y], [x, yPlain]]);
    assert.ok(near(moved, kPurple), `the debugger button above the home bar: ${moved}`);
    assert.ok(!near(under, kPurple), `nothing of it under the home bar: ${under}`);
  } finally {
    await close();
  }
});

// The accessibility tree's buttons, in its order, as { name, backendDOMNodeId }.
async function treeButtons(client) {
  const { nodes } = await client.send('Accessibility.getFullAXTree');
  return nodes.filter((n) => !n.ignored && n.role?.value === 'button').map((n) => ({ name: n.name?.value, id: n.backendDOMNodeId }));
}

async function pressInTree(client, name) {
  const button = (await treeButtons(client)).find((b) => b.name === name);
  assert.ok(button, `no button "${name}" in the tree`);
  const { object } = await client.send('DOM.resolveNode', { backendNodeId: button.id });
  await client.send('Runtime.callFunctionOn', { objectId: object.objectId, functionDeclaration: 'function () { this.click(); }' });
}

test('without sight: the buttons by name in screen order, pressed through the tree; the timer in a live region', { timeout: 60000 }, async () => {
  const { page, record, close } = await openPage(shared.browser, shared.site.url);
  try {
    await asPhone(page, phones[0]);
    assert.ok(!/user-scalable=no/.test(await page.$eval('meta[name=viewport]', (m) => m.content)), 'zooming is allowed');
    const client = await page.target().createCDPSession();
    await client.send('Accessibility.enable');
    assert.deepStrictEqual((await treeButtons(client)).map((b) => b.name),
      ['Callers', 'Start the call', 'Later', 'Share', 'Rate us', 'Show ad', 'Banner on', 'Banner off', 'Interstitial', 'Rewarded video',
        'Banner on', 'Banner off', 'Debugger']);
    await pressInTree(client, 'Debugger');  // a modal panel over the menu: none of the menu's buttons is offered
    await sleep(300);
    assert.deepStrictEqual(await treeButtons(client), []);
    await page.keyboard.press('Escape');
    await sleep(300);
    assert.strictEqual((await treeButtons(client)).length, 13, 'offered again once it is closed');
    const screenAfter = async (button, names, what) => {
      await pressInTree(client, button);
      await sleep(400);  // the next scene loads at the end of a frame
      assert.deepStrictEqual((await treeButtons(client)).map((b) => b.name), names, what);
    };
    await screenAfter('Callers', ['Choose', 'New caller', 'Back'], 'the callers\' list');
    await screenAfter('New caller', ['Name', 'What you ask', 'What the caller answers', 'Picture (a PNG file)', 'Take it now',
      'Voice (a sound file)', 'Record', 'Ringtone (a sound file)', 'Save', 'Cancel'], 'a caller\'s page: each field by its heading');
    await screenAfter('Cancel', ['Choose', 'New caller', 'Back'], 'the list again');
    await pressInTree(client, 'Back');
    await sleep(400);
    await pressInTree(client, 'Start the call');
    await waitForLog(page, record, 'beat');
    await sleep(200);
    assert.deepStrictEqual((await treeButtons(client)).map((b) => b.name), ['Decline', 'Answer'], 'the ringing call\'s');
    await pressInTree(client, 'Answer');
    const live = () => page.$eval('#live', (el) => ({ text: el.textContent, polite: el.getAttribute('aria-live') }));
    await page.waitForFunction(() => document.getElementById('live').textContent.startsWith('00:01'), { timeout: 10000 });
    assert.strictEqual((await live()).polite, 'polite');
    await page.waitForFunction(() => document.getElementById('live').textContent.includes('Shall we meet at six?'), { timeout: 10000 });
    assert.match((await live()).text, /^00:0\d\n/, 'the timer, then the revealed answer');
  } finally {
    await close();
  }
});

test('with the camera refused the call says so, and a tap on the note or its twin asks again while the browser can', { timeout: 60000 }, async () => {
  const { page, context, record, close } = await openPage(shared.browser, shared.site.url, { camera: 'deny' });
  const browser = await shared.browser.target().createCDPSession();
  const permit = (setting) => browser.send('Browser.setPermission', { permission: { name: 'camera' }, setting,
    origin: new URL(shared.site.url).origin, browserContextId: context.id });
  try {
    await permit('prompt');  // the browser may still ask: its headless prompt is dismissed
    await page.reload();
    await asPhone(page, phones[0]);
    await waitForLog(page, record, 'permission dialog: android.permission.CAMERA dismissed');
    const layout = layoutOf(412, 915);
    await page.touchscreen.tap(...layout.at([kStartFromBottom[0], layout.referenceHeight - kStartFromBottom[1]]));
    await waitForLog(page, record, 'beat');
    // The note sits in the overlays' 1080x1920 frame, centred: below the top bar, across the screen.
    const frameScale = 412 / 1080, frameTop = (915 - 1920 * frameScale) / 2;
    const noteEdge = [110 * frameScale, frameTop + 260 * frameScale];
    const [shown] = await coloursAt(page, [noteEdge]);
    assert.ok(Math.max(...shown) < 60, `the note is up: ${shown}`);
    assert.ok(await page.evaluate(() => FakeCallHost.permissionPrompts()), 'the browser can ask again');
    const dismissals = () => engineLog(record).filter((l) => l.endsWith('permission dialog: android.permission.CAMERA dismissed')).length;
    assert.strictEqual(dismissals(), 1);
    await page.touchscreen.tap(206, frameTop + 325 * frameScale);
    // Asked again: the headless browser's prompt is dismissed once more.
    const dismissed = async (count) => {
      for (const start = Date.now(); dismissals() < count && Date.now() - start < 10000;) await sleep(50);
      return dismissals();
    };
    assert.strictEqual(await dismissed(2), 2, 'the tap asked again');
    // Without sight: the note is read out, and its twin asks too.
    assert.match(await page.$eval('#live', (el) => el.textContent), /No camera: .*Tap here to allow it/);
    const client = await page.target().createCDPSession();
    await client.send('Accessibility.enable');
    await pressInTree(client, 'No camera: Fake Call may not use it. Tap here to allow it.');
    assert.strictEqual(await dismissed(3), 3, 'pressed through the tree, it asked again');
    await permit('denied');  // refused for good: the note says where to allow it, and asks no more
    await sleep(300);
    assert.ok(!(await page.evaluate(() => FakeCallHost.permissionPrompts())));
    await page.touchscreen.tap(206, frameTop + 325 * frameScale);
    await sleep(500);
    assert.strictEqual(dismissals(), 3, 'nothing asked');
    assert.match(await page.$eval('#live', (el) => el.textContent), /Allow the camera in the settings/);
    const [still] = await coloursAt(page, [noteEdge]);
    assert.ok(Math.max(...still) < 60, `the note stays: ${still}`);
  } finally {
    await browser.detach();
    await close();
  }
});

// A phone without a camera, as the page meets one: none listed, or one listed that getUserMedia
// then cannot find. The call says so in its note and in the live region.
const noVideoInput = () => {
  const devices = navigator.mediaDevices;
  devices.enumerateDevices = async () => [];
  devices.getUserMedia = async () => { throw new DOMException('Requested device not found', 'NotFoundError'); };
};
const aCameraNotFound = () => {
  const devices = navigator.mediaDevices;
  devices.enumerateDevices = async () => [{ kind: 'videoinput', deviceId: 'gone', label: '', groupId: '' }];
  devices.getUserMedia = async () => { throw new DOMException('Requested device not found', 'NotFoundError'); };
};
for (const [name, init] of [['none listed', noVideoInput], ['listed, then not found', aCameraNotFound]]) {
  test(`without a camera (${name}) the call says that none was found`, { timeout: 60000 }, async () => {
    const { page, record, close } = await openPage(shared.browser, shared.site.url, { init });
    try {
      await asPhone(page, phones[0]);
      const layout = layoutOf(412, 915);
      await page.touchscreen.tap(...layout.at([kStartFromBottom[0], layout.referenceHeight - kStartFromBottom[1]]));
      await waitForLog(page, record, 'beat');
      await page.waitForFunction(() => document.getElementById('live').textContent.includes('No camera found on this device.'),
        { timeout: 10000 });
      const frameScale = 412 / 1080, frameTop = (915 - 1920 * frameScale) / 2;
      const [note] = await coloursAt(page, [[110 * frameScale, frameTop + 260 * frameScale]]);
      assert.ok(Math.max(...note) < 60, `the note is up: ${note}`);
    } finally {
      await close();
    }
  });
}
