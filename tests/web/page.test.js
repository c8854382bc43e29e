// The page as a phone keeps it: installable, working offline once visited, and saying clearly
// what is wrong with its input instead of showing half an app.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const path = require('path');
const { repo, withBrowserAndSite, openPage, engineLog, waitForLog, runDesktop, sleep, tap, colours, near } = require('./support.js');

const kStart = [540, 1040];
const kShare = [324, 1220];
const kRate = [756, 1220];
const kDebuggerWhite = [245, 245, 247];
const kAnswerButton = [777, 1612];
const kGreen = [47, 191, 113];

const shared = withBrowserAndSite(test);

test('installable, and after the first visit the call works with the network cut', { timeout: 60000 }, async () => {
  const { page, close } = await openPage(shared.browser, shared.site.url, { incognito: false });
  try {
    const cdp = await page.createCDPSession();
    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    assert.deepStrictEqual(installabilityErrors, []);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 20000 });

    await page.setOfflineMode(true);
    await page.reload();
    await page.waitForFunction(() => FakeCallHost.frames.presented > 0, { timeout: 20000 });
    await tap(page, ...kStart);
    await sleep(1000);
    assert.ok(near((await colours(page, [kAnswerButton]))[0], kGreen), 'the call rings offline');
  } finally {
    await close();
  }
});

test('touches reach the button on top, not the backdrop beside it; back and Escape close the overlay on top', { timeout: 60000 }, async () => {
  const { page, record, close } = await openPage(shared.browser, shared.site.url);
  try {
    // A landscape page: the 3:4 screen (1080x1440 reference pixels) in the middle at full height,
    // the backdrop filling 330 CSS pixels on either side.
    await page.setViewport({ width: 1200, height: 720, deviceScaleFactor: 1, hasTouch: true, isMobile: true });
    await page.waitForFunction(() => FakeCallHost.frames.presented > 0);
    const scale = 720 / 1440, left = (1200 - 1080 * scale) / 2;
    const touch = ([x, y]) => page.touchscreen.tap(left + x * scale, y * scale);
    const kStartHere = [540, 1440 - 880], kDebuggerHere = [870, 1440 - 110];  // kept to the bottom edge
    await page.touchscreen.tap(left / 2, kStartHere[1] * scale);  // on the backdrop beside the start button
    await sleep(300);
    assert.ok(!engineLog(record).some((l) => l.endsWith(' ShowInter')), 'the backdrop started nothing');
    await touch(kDebuggerHere);
    await sleep(500);
    const at = async () => (await colours(page, [[600 / (405 / 1080), 500 / (405 / 1080)]]))[0];
    assert.ok(near(await at(), kDebuggerWhite, 8), 'the mediation debugger is up');
    await page.goBack();
    await sleep(500);
    assert.ok(!near(await at(), kDebuggerWhite, 8), 'back closed it');
    assert.strictEqual(new URL(page.url()).pathname, '/', 'and stayed on the page');
    await touch(kDebuggerHere);
    await sleep(500);
    assert.ok(near(await at(), kDebuggerWhite, 8));
    await page.keyboard.press('Escape');
    await sleep(500);
    assert.ok(!near(await at(), kDebuggerWhite, 8), 'Escape closed it');
  } finally {
    await close();
  }
});

test('share and rate with the app\'s empty texts: the desktop\'s warnings, and nothing opens', { timeout: 30000 }, async () => {
  const { page, record, close } = await openPage(shared.browser, shared.site.url);
  try {
    await page.waitForFunction(() => FakeCallHost.frames.presented > 0);
    const pages = (await page.browserContext().pages()).length;
    await tap(page, ...kShare);
    await tap(page, ...kRate);
    await waitForLog(page, record, 'address opener: no address to open (empty text)');
    const warnings = engineLog(record).filter((l) => / WARNING /.test(l)).map((l) => l.replace(/^\S+ /, ''));
    assert.deepStrictEqual(warnings, ['WARNING share sheet: nothing to share (empty text)',
      'WARNING address opener: no address to open (empty text)']);
    assert.strictEqual((await page.browserContext().pages()).length, pages, 'no tab opened');
  } finally {
    await close();
  }
});

// A scene file with an unknown class, as the desktop and the page are given it.
const badScene = (scene) => ({
  file: scene, pattern: new RegExp(`^fakecall: /assets/scenes/${scene.replace('.', '\\.')}: /objects/\\d+/.*"Imagee"`),
  text: () => fs.readFileSync(path.join(repo, 'assets', 'scenes', scene), 'utf8').replace('"class": "Image"', '"class": "Imagee"'),
  desktop: (file, assets) => {
    fs.cpSync(path.join(repo, 'assets'), assets, { recursive: true });
    fs.copyFileSync(file, path.join(assets, 'scenes', scene));
    return { args: ['--assets', assets], where: assets, web: '/assets' };
  },
  query: (url) => `override=scenes/${scene}@${url}`,
});
// Each: the file, how the desktop and the page are given it, and where each finds it. The page
// checks the scenes but the first once the menu shows (afterMenu): the menu is drawn, then goes.
const kBadInputs = [
  { name: 'the first scene\'s file', ...badScene('menu.json') },
  { name: 'another scene\'s file', ...badScene('call.json'), afterMenu: true },
  { name: 'a replay script', file: 'bad.txt', pattern: /^fakecall: \/input\/script\/bad\.txt:2: /,
    text: () => '0.5 press StartCall\nsoon press AnswerButton\n',
    desktop: (file) => ({ args: ['--script', file], where: file, web: '/input/script/bad.txt' }),
    query: (url) => `fixed=60&script=${url}` },
  { name: 'ad settings', file: 'ads.json', pattern: /^fakecall: \/input\/ads\/ads\.json: .*fillRate/,
    text: () => '{"firstSdk": {"defaultUnit": {"fillRate": 3}}}',
    desktop: (file) => ({ args: ['--ads', file], where: file, web: '/input/ads/ads.json' }),
    query: (url) => `ads=${url}` },
];

for (const input of kBadInputs) {
  test(`bad input, ${input.name}: the desktop's message, and nothing of the app`, { timeout: 60000 }, async () => {
    const url = shared.site.write(input.file, input.text());
    const file = path.join(shared.site.fixtures, input.file);
    const given = input.desktop(file, fs.mkdtempSync(path.join(shared.site.fixtures, 'assets-')));
    const desktop = runDesktop(['--headless', '--seconds', '0.1', ...given.args]);
    assert.notStrictEqual(desktop.status, 0);
    const message = desktop.stderr.trim().split('\n').pop().replaceAll(given.where, given.web);
    assert.match(message, input.pattern);

    const { page, record, close } = await openPage(shared.browser, `${shared.site.url}?${input.query(url)}`);
    try {
      await page.waitForFunction(() => FakeCallHost.finished !== null, { timeout: 20000 });
      assert.strictEqual(await page.$eval('#message', (el) => el.textContent), message);
      assert.ok(await page.$eval('#canvas', (el) => el.hidden), 'no canvas');
      const presented = await page.evaluate(() => FakeCallHost.frames.presented);
      if (input.afterMenu) assert.ok(presented > 0, 'the menu showed first');
      else assert.strictEqual(presented, 0, 'no frame drawn');
      assert.ok(record.console.some((m) => m.type === 'error' && m.text === message), 'the message in the console');
    } finally {
      await close();
    }
  });
}

const kOldBrowsers = [
  { name: 'without WebAssembly', change: () => { delete window.WebAssembly; }, message: /cannot run WebAssembly/ },
  {
    name: 'whose WebAssembly has no exceptions',
    change: () => { WebAssembly.validate = () => false; },
    message: /WebAssembly has no exceptions/,
  },
];
for (const old of kOldBrowsers) {
  test(`a browser ${old.name} gets a clear message instead of the app`, { timeout: 30000 }, async () => {
    const context = await shared.browser.createBrowserContext();
    try {
      const page = await context.newPage();
      await page.evaluateOnNewDocument(old.change);
      await page.goto(shared.site.url);
      await page.waitForFunction(() => !document.getElementById('message').hidden);
      assert.match(await page.$eval('#message', (el) => el.textContent), old.message);
      assert.ok(await page.$eval('#canvas', (el) => el.hidden));
    } finally {
      await context.close();
    }
  });
}
