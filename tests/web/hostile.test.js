// The page against hostile links and careless hosts: it takes files only from its own site and
// cannot be framed by another; a new build reaches its visitors through a host's HTTP caching;
// a page that cannot be seen lets go of the camera.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { execFileSync } = require('child_process');
const { repo, withBrowserAndSite, openPage, waitForLog, sleep, tap } = require('./support.js');
const { startServer } = require('../../scripts/web-serve.js');

const kStart = [540, 1040];
const kAnswerButton = [777, 1612];

const shared = withBrowserAndSite(test);

// The same server under another name is another site.
const otherSite = (url) => url.replace('127.0.0.1', 'localhost');

const kHostileLinks = [
  { name: 'script=data:…', query: () => 'script=data:text/plain,0.5%20press%20StartCall', message: /^fakecall: script=data:.* is not a file of this site/ },
  { name: 'ads= on another site', query: (site) => `ads=${otherSite(site.url)}fixtures/ads.json`, message: /^fakecall: ads=http:\/\/localhost:.* is not a file of this site/ },
  { name: 'override=…@data:…', query: () => 'override=scenes/menu.json@data:application/json,%7B%7D', message: /^fakecall: override=.* is not a file of this site/ },
  { name: 'override=../../x@…', query: () => 'override=../../x@fixtures/ads.json', message: /^fakecall: override=.*: "\.\.\/\.\.\/x" is not an asset's path/ },
  { name: 'override=@…', query: () => 'override=@fixtures/ads.json', message: /^fakecall: override=@.*: "" is not an asset's path/ },
  { name: 'override without @', query: () => 'override=scenes/menu.json', message: /^fakecall: override=scenes\/menu\.json is not ASSET@FILE$/ },
  { name: 'an empty script=', query: () => 'script=', message: /^fakecall: script= names no file$/ },
  { name: 'script= naming a folder', query: () => 'script=fixtures/', message: /^fakecall: script=fixtures\/ names a folder, not a file$/ },
  { name: 'script= naming no file there', query: () => 'fixed=60&script=fixtures/missing.txt', message: /^fakecall: cannot read the script .*fixtures\/missing\.txt \(HTTP 404\)$/ },
];

for (const link of kHostileLinks) {
  test(`a link with ${link.name}: a message naming it, nothing else loaded`, { timeout: 30000 }, async () => {
    shared.site.write('ads.json', '{}');
    const { page, record, close } = await openPage(shared.browser, `${shared.site.url}?${link.query(shared.site)}`);
    try {
      await page.waitForFunction(() => !document.getElementById('message').hidden, { timeout: 20000 });
      const message = await page.$eval('#message', (el) => el.textContent);
      assert.match(message, link.message);
      assert.ok(record.console.some((m) => m.type === 'error' && m.text === message), 'the message in the console');
      assert.deepStrictEqual(record.errors, [], 'nothing thrown uncaught');
      assert.strictEqual(await page.evaluate(() => FakeCallHost.frames.presented), 0, 'no frame drawn');
      const origin = new URL(shared.site.url).origin;
      assert.deepStrictEqual(record.requests.filter((r) => !r.startsWith(origin) && !r.startsWith('data:')), [],
        'nothing asked of another site');
    } finally {
      await close();
    }
  });
}

test('another site cannot show the page in a frame', { timeout: 30000 }, async () => {
  const framing = shared.site.write('frame.html', `<iframe src="${shared.site.url}" allow="camera"></iframe>`);
  const { page, close } = await openPage(shared.browser, `${otherSite(shared.site.url)}${framing}`);
  try {
    await sleep(2000);
    const frame = page.frames().find((f) => f !== page.mainFrame());
    const loaded = await frame.evaluate(() => typeof FakeCallHost !== 'undefined').catch(() => false);
    assert.strictEqual(loaded, false, 'the app did not run inside the other site');
  } finally {
    await close();
  }
});

async function answeredCall(page, record) {
  await waitForLog(page, record, 'permission dialog: android.permission.CAMERA allowed');
  await tap(page, ...kStart);
  await waitForLog(page, record, 'beat');
  await tap(page, ...kAnswerButton);
  await page.waitForFunction(() => FakeCallHost.cameraStats()[0]?.copied > 5, { timeout: 10000 });
}

test('hidden, the page lets go of the camera and takes it back when shown', { timeout: 60000 }, async () => {
  const { page, context, record, close } = await openPage(shared.browser, shared.site.url);
  try {
    await answeredCall(page, record);
    const other = await context.newPage();
    await other.bringToFront();
    await page.waitForFunction(() => document.hidden, { timeout: 5000 });
    await page.waitForFunction(() => FakeCallHost.cameraStats().every((c) => !c.streaming), { timeout: 5000 });
    await page.bringToFront();
    const copied = (await page.evaluate(() => FakeCallHost.cameraStats()))[0].copied;
    await page.waitForFunction((before) => FakeCallHost.cameraStats()[0]?.streaming &&
      FakeCallHost.cameraStats()[0].copied > before + 5, { timeout: 10000 }, copied);
  } finally {
    await close();
  }
});

test('a lost drawing context stops the app and lets go of the camera and sound', { timeout: 60000 }, async () => {
  const { page, record, close } = await openPage(shared.browser, `${shared.site.url}?renderer=gl`);
  try {
    await answeredCall(page, record);
    await page.evaluate(() => {
      const canvas = document.getElementById('canvas');
      const gl = canvas.getContext('webgl2') || canvas.getContext('webgl');
      gl.getExtension('WEBGL_lose_context').loseContext();
    });
    await page.waitForFunction(() => !document.getElementById('message').hidden, { timeout: 5000 });
    assert.match(await page.$eval('#message', (el) => el.textContent), /lost its drawing context/);
    assert.deepStrictEqual(await page.evaluate(() => FakeCallHost.cameraStats()), [], 'no camera open');
    assert.strictEqual(await page.evaluate(() => FakeCallHost.audio.context.state), 'closed');
    const presented = await page.evaluate(() => FakeCallHost.frames.presented);
    await sleep(500);
    assert.strictEqual(await page.evaluate(() => FakeCallHost.frames.presented), presented, 'nothing drawn after');
  } finally {
    await close();
  }
});

test('a new build reaches a visitor although the host lets the browser keep the old files', { timeout: 90000 }, async () => {
  const site = fs.mkdtempSync(path.join(os.tmpdir(), 'fakecall-build-'));
  fs.cpSync(path.join(repo, 'build', 'web', 'site'), site, { recursive: true });
  const server = await startServer({ mounts: { '/': site }, maxAge: 3600 });
  const { page, close } = await openPage(shared.browser, server.url);
  try {
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 20000 });
    const oldCaches = await page.evaluate(() => caches.keys());

    // The next build: another page, and a worker of its own.
    fs.appendFileSync(path.join(site, 'index.html'), '<!-- the next build -->\n');
    execFileSync(process.execPath, [path.join(repo, 'apps', 'fakecall-web', 'page', 'make-service-worker.js'),
      path.join(repo, 'apps', 'fakecall-web', 'page', 'service-worker.js'), site]);
    await page.reload();  // the browser finds the new worker, which fills a cache of its own
    await page.waitForFunction((old) => caches.keys().then((names) => names.length === 1 && !old.includes(names[0])),
      { timeout: 20000 }, oldCaches);
    await page.reload();
    assert.match(await page.evaluate(() => fetch('./').then((r) => r.text())), /the next build/,
      'the new build on the next visit');
  } finally {
    await close();
    await server.close();
    fs.rmSync(site, { recursive: true, force: true });
  }
});
