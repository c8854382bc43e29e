#!/usr/bin/env node
// The web page's figures in headless chromium, each beside a reference measured in the same run:
//   transfer     bytes of a first visit, gzipped (every response the page and its service worker
//                take), against the 2 MB it should stay under
//   first frame  navigation to the app's first drawn frame, against a bare page drawing one
//                WebGL frame (medians of fresh visits)
//   frame        main-thread time of a display frame of the answered call (the program's frame
//                callback), against the desktop's software renderer (bench/app BM_CallScreenFrame)
//   camera       a camera frame into wasm memory through the page's host, against a bare
//                VideoFrame.copyTo of the same camera's frames
// Usage: node bench/web/web_bench.js [--site DIR]   (scripts/web-browser-test's build first)
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const { execFileSync } = require('child_process');
const { launchBrowser, startSite, openPage, sleep, tap, repo } = require('../../tests/web/support.js');
const { startServer } = require('../../scripts/web-serve.js');

const kStart = [540, 807];
const kAnswer = [777, 1612];
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const rows = [];
const row = (name, value, reference, unit) => rows.push({ name, value, reference, unit });

// Counted at the server: the page's requests and its service worker's alike. In the browser's
// first context, new with it (closing an incognito one that has a service worker confuses
// puppeteer's later contexts).
async function transfer(browser, url, server) {
  const { page, close } = await openPage(browser, url, { incognito: false });
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 30000 });
  await sleep(500);
  await close();
  return server.sent();
}

async function firstFrame(browser, url, bareUrl, visits = 5) {
  const app = [], bare = [];
  for (let i = 0; i < visits; ++i) {
    for (const [target, out, ready] of [[url, app, 'FakeCallHost.frames.firstAt'], [bareUrl, bare, 'window.firstAt']]) {
      const { page, close } = await openPage(browser, target);
      await page.waitForFunction(`${ready} !== null && ${ready} !== undefined`, { timeout: 30000 });
      out.push(await page.evaluate(ready));
      await close();
    }
  }
  return { app: median(app), bare: median(bare) };
}

// Main-thread milliseconds of each frame callback while the answered call shows.
async function frameTimes(browser, url, { width, height, ratio }) {
  const context = await browser.createBrowserContext();
  await context.overridePermissions(new URL(url).origin, ['camera']);
  const page = await context.newPage();
  await page.setViewport({ width, height, deviceScaleFactor: ratio });
  await page.evaluateOnNewDocument(() => {
    const request = window.requestAnimationFrame.bind(window);
    window.frameMs = [];
    window.requestAnimationFrame = (callback) => request((t) => {
      const start = performance.now();
      callback(t);
      window.frameMs.push(performance.now() - start);
    });
  });
  await page.goto(url);
  await page.waitForFunction(() => FakeCallHost.frames.presented > 0);
  const scale = width / 1080;
  await page.mouse.click(kStart[0] * scale, kStart[1] * scale);
  await sleep(1500);
  await page.mouse.click(kAnswer[0] * scale, kAnswer[1] * scale);
  await sleep(3000);  // past the reveal: every view shows
  await page.evaluate(() => { window.frameMs = []; });
  await sleep(5000);
  const ms = await page.evaluate(() => window.frameMs);
  await context.close();
  return { median: median(ms), mean: ms.reduce((a, b) => a + b, 0) / ms.length, frames: ms.length };
}

function desktopFrame() {
  const program = path.join(repo, 'build', 'default', 'bench', 'app', 'fakecall_app_bench');
  if (!fs.existsSync(program)) return null;
  const out = execFileSync(program, ['--benchmark_filter=BM_CallScreenFrame/Software', '--benchmark_format=json'],
    { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] });
  return JSON.parse(out).benchmarks[0].real_time;  // milliseconds, mean per frame at 540x960
}

async function camera(browser, url) {
  const { page, close } = await openPage(browser, `${url}bench/camera.html`);
  const result = await page.evaluate(() => window.measure(60));
  await close();
  return result;
}

(async () => {
  const args = process.argv.slice(2);
  const siteDir = args[0] === '--site' ? args[1] : require('../../tests/web/support.js').site;
  process.env.FAKECALL_WEB_SITE = siteDir;
  let sent = 0, counting = true;
  const server = await startServer({ mounts: { '/': siteDir, '/bench': __dirname }, onSend: (file, status) => {
    if (counting && status === 200) sent += zlib.gzipSync(fs.readFileSync(file), { level: 9 }).length;
  } });
  server.sent = () => {
    counting = false;
    return sent;
  };
  const browser = await launchBrowser();
  try {
    row('transfer of a first visit, gzipped', await transfer(browser, server.url, server) / 1e6, 2.0, 'MB');
    const first = await firstFrame(browser, server.url, `${server.url}bench/bare.html`);
    row('navigation to the first drawn frame', first.app, first.bare, 'ms');
    const desktop = desktopFrame();
    for (const renderer of ['gl', 'software']) {
      const t = await frameTimes(browser, `${server.url}?renderer=${renderer}`, { width: 540, height: 960, ratio: 1 });
      row(`answered call, main thread per frame, median (${renderer}, 540x960)`, t.median, desktop, 'ms');
      row(`answered call, main thread per frame, mean (${renderer}, 540x960)`, t.mean, desktop, 'ms');
    }
    const t = await frameTimes(browser, `${server.url}`, { width: 405, height: 720, ratio: 2 });
    row('answered call, main thread per frame, median (gl, 810x1440)', t.median, null, 'ms');
    const cam = await camera(browser, server.url);
    row(`camera frame into wasm memory (${cam.width}x${cam.height})`, cam.host, cam.bare, 'ms');
  } finally {
    await browser.close();
    await server.close();
  }
  const fmt = (v) => (v === null || v === undefined ? '-' : v < 10 ? v.toFixed(3) : v.toFixed(1));
  console.log(`${'figure'.padEnd(64)} ${'value'.padStart(9)} ${'reference'.padStart(10)} ${'ratio'.padStart(7)}  unit`);
  for (const r of rows) {
    const ratio = r.reference ? (r.value / r.reference).toFixed(2) : '-';
    console.log(`${r.name.padEnd(64)} ${fmt(r.value).padStart(9)} ${fmt(r.reference).padStart(10)} ${ratio.padStart(7)}  ${r.unit}`);
  }
})().catch((e) => {
  console.error(`web_bench: ${e.stack}`);
  process.exit(1);
});
