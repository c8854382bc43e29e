#!/usr/bin/env node
// The web page's figures in headless chromium, each beside a reference measured in the same run:
//   transfer     bytes of a first visit (every response the page and its service worker take),
//                gzipped and as sent by a host that does not compress, and the bytes fetched
//                before the first frame, against the bounds they should stay under
//   first frame  navigation to the app's first drawn frame (the page's performance mark
//                "fakecall-first-frame", its pixels checked), against a bare page drawing one
//                WebGL frame (medians of fresh visits): unthrottled, and as a phone on mobile
//                data sees it (CPU 4x slower, 150 ms latency, 1.6 Mbit/s down, 750 kbit/s up,
//                no HTTP cache), there also the first paint of anything (the app's face), the
//                menu answering a tap, and a repeat visit through the service worker
//   idle         the browser's CPU (all its processes) while the menu shows, against a page
//                that asks for every display frame and does nothing; and while the answered call
//                shows, against a page drawing the same camera into a canvas every frame, also
//                by kind of process (renderer, GPU, the camera's capture, the rest), and the
//                frames it presents a second against the camera frames it copies
//   frame        main-thread time of a display frame of the answered call (the program's frame
//                callback), against the desktop's software renderer (bench/app BM_CallScreenFrame)
//   camera       a camera frame into wasm memory through the page's host, against a bare
//                VideoFrame.copyTo of the same camera's frames
// The server compresses as most hosts do; the uncompressed bytes are counted too.
// Usage: node bench/web/web_bench.js [--site DIR] [--only transfer,first,phone,idle,call,frame,camera]
//        [--runs N]
// (call: only the answered call's rows of idle; --runs: the call and its reference measured N
// times, default 3, interleaved, their medians shown)
// (scripts/web-browser-test's build first)
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const { execFileSync } = require('child_process');
const { launchBrowser, openPage, sleep, tap, colours, repo } = require('../../tests/web/support.js');
const { startServer } = require('../../scripts/web-serve.js');

const kStart = [540, 1040];  // the menu's start button
const kAnswer = [777, 1612];
const kBlack = [0, 0, 0];
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const rows = [];
const row = (name, value, reference, unit) => rows.push({ name, value, reference, unit });
const firstMark = `performance.getEntriesByName('fakecall-first-frame')[0]?.startTime`;

const gzipped = new Map();  // file -> bytes gzipped at level 9
function gzipSize(file) {
  if (!gzipped.has(file)) gzipped.set(file, zlib.gzipSync(fs.readFileSync(file), { level: 9 }).length);
  return gzipped.get(file);
}

// Counted at the server: the page's requests and its workers' alike. In the browser's first
// context, new with it (closing an incognito one that has a service worker confuses puppeteer's
// later contexts), which keeps the service worker for the repeat visits. Also the bytes of the
// files sent before the page's first frame (the program comes through a worker of the page's, whose
// fetches are not among the page's resource timings).
async function transfer(browser, url, server) {
  const { page, close } = await openPage(browser, url, { incognito: false });
  await page.waitForFunction(`${firstMark} !== undefined`, { timeout: 30000 });
  const firstFrameAt = await page.evaluate(() => performance.timeOrigin + performance.getEntriesByName('fakecall-first-frame')[0].startTime);
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 30000 });
  await sleep(500);
  await close();
  const files = new Set(server.sentFiles().filter((s) => s.at < firstFrameAt).map((s) => s.file));
  return { ...server.sent(), beforeFirstFrame: [...files].reduce((sum, f) => sum + gzipSize(f), 0) };
}

// A page that sees the network and the CPU as a phone on mobile data does.
async function phonePage(context) {
  const page = await context.newPage();
  await page.setViewport({ width: 405, height: 720, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
  const cdp = await page.createCDPSession();
  await cdp.send('Network.enable');
  await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
  await cdp.send('Network.emulateNetworkConditions',
    { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 750e3 / 8 });
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
  return page;
}

// One visit as a phone: milliseconds from navigation to the first paint of anything, to the
// first drawn frame (whose pixels must not be all black), and (app only) to the menu's answer to
// a tap on its start button at that frame (the next frame presented).
async function phoneVisit(context, url, { app }) {
  const page = await phonePage(context);
  try {
    await page.goto(url, { waitUntil: 'domcontentloaded' });
    await page.waitForFunction(`${firstMark} !== undefined`, { timeout: 60000, polling: 20 });
    const first = await page.evaluate(firstMark);
    // The first paint is known once it has been composited: after the first frame at the latest.
    const paint = await (await page.waitForFunction(() => performance.getEntriesByName('first-contentful-paint')[0]?.startTime,
      { timeout: 10000, polling: 20 })).jsonValue();
    let answer = null;
    if (app) {
      const seen = await colours(page, [kStart, [540, 300]]);
      if (seen.every((c) => c.every((v, i) => Math.abs(v - kBlack[i]) < 8))) throw new Error('the first frame is black');
      const presented = await page.evaluate(() => FakeCallHost.frames.presented);
      const tapAt = await page.evaluate(() => performance.now());
      await page.touchscreen.tap(kStart[0] * 405 / 1080, kStart[1] * 405 / 1080);
      const answered = await page.waitForFunction((n) => FakeCallHost.frames.presented > n && performance.now(),
        { timeout: 60000, polling: 20 }, presented);
      answer = first + (await answered.jsonValue()) - tapAt;  // the time of the screenshot left out
      // Closed while its service worker is being registered, a context confuses puppeteer's later ones.
      await page.waitForFunction(async () => (await navigator.serviceWorker.getRegistration()) !== undefined,
        { timeout: 30000, polling: 100 });
    }
    return { first, paint, answer };
  } finally {
    await page.close();
  }
}

// Chromium sometimes refuses to dispose of a context whose page has just closed ("Session with
// given id not found", the page's workers' sessions going); tried again a moment later.
async function closeContext(context) {
  for (let attempt = 1; ; ++attempt) {
    try {
      return await context.close();
    } catch (e) {
      if (attempt === 3 || !/Session with given id not found/.test(e.message)) throw e;
      console.error(`web_bench: ${e.message}; closing the context again`);
      await sleep(250);
    }
  }
}

async function phone(browser, url, bareUrl, visits = 3) {
  const app = [], bare = [];
  for (let i = 0; i < visits; ++i) {
    for (const [target, out, isApp] of [[url, app, true], [bareUrl, bare, false]]) {
      const context = await browser.createBrowserContext();
      out.push(await phoneVisit(context, target, { app: isApp }));
      await closeContext(context);
    }
  }
  const pick = (xs, key) => median(xs.map((x) => x[key] ?? Infinity));
  return { app, bare, pick };
}

// Repeat visits as a phone in the first context, whose service worker the transfer installed.
async function repeatVisits(browser, url, visits = 3) {
  const times = [];
  for (let i = 0; i < visits; ++i) times.push((await phoneVisit(browser.defaultBrowserContext(), url, { app: false })).first);
  return median(times);
}

// CPU seconds of the browser's processes (the browser and every process under it), by kind:
// the renderer, the GPU process (WebGL runs there, in software where there is no GPU), the camera's
// capture service, and the rest (the browser itself, sound, network, storage).
const kKinds = ['renderer', 'gpu', 'capture', 'rest'];
const kKindNames = { renderer: 'the page\'s renderer', gpu: 'the GPU process', capture: 'the camera\'s capture', rest: 'the browser and the rest' };
function kindOf(commandLine) {
  if (commandLine.includes('--type=renderer')) return 'renderer';
  if (commandLine.includes('--type=gpu-process')) return 'gpu';
  if (commandLine.includes('--utility-sub-type=video_capture.')) return 'capture';
  return 'rest';
}
function browserCpu(pid) {
  const children = new Map();
  const processes = new Map();  // pid -> { ticks, kind }
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    let stat, commandLine;
    try {
      stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8');
      commandLine = fs.readFileSync(`/proc/${entry}/cmdline`, 'utf8');  // chromium's children rewrite theirs
    } catch (e) {
      continue;  // gone meanwhile
    }
    const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    const parent = Number(fields[1]);
    if (!children.has(parent)) children.set(parent, []);
    children.get(parent).push(Number(entry));
    processes.set(Number(entry), { ticks: Number(fields[11]) + Number(fields[12]), kind: kindOf(commandLine) });
  }
  const seconds = Object.fromEntries(kKinds.map((k) => [k, 0]));
  const stack = [pid];
  while (stack.length) {
    const p = stack.pop();
    const found = processes.get(p);
    if (found) seconds[found.kind] += found.ticks / 100;  // clock ticks of USER_HZ
    stack.push(...(children.get(p) ?? []));
  }
  return seconds;
}

// Starts the call from the menu and answers it by presses at reference pixels; throws unless the
// camera's frames then come (a press that missed would measure the wrong screen).
async function answerCall(page, press) {
  await press(...kStart);
  await sleep(1500);
  await press(...kAnswer);
  await page.waitForFunction(() => FakeCallHost.cameraStats()[0]?.copied > 5, { timeout: 10000 });
}

// The browser's CPU over some seconds with only this page open, once it is ready (and, for the
// call, answered): CPU milliseconds a second, in all and by kind of process; for the call also
// the frames it presented and the camera frames it copied, a second.
async function idleCpu(browser, url, ready, seconds = 8, { answer = false } = {}) {
  const { page, close } = await openPage(browser, url);
  await page.waitForFunction(ready, { timeout: 30000 });
  if (answer) await answerCall(page, (x, y) => tap(page, x, y));
  await sleep(answer ? 3000 : 2000);  // past the start (the worker, the first ads) or the reveal
  const frames = () => page.evaluate(() => [FakeCallHost.frames.presented, FakeCallHost.cameraStats()[0].copied]);
  const pid = browser.process().pid;
  const start = browserCpu(pid);
  const framesBefore = answer ? await frames() : null;
  await sleep(seconds * 1000);
  const end = browserCpu(pid);
  const framesAfter = answer ? await frames() : null;
  await close();
  const used = Object.fromEntries(kKinds.map((k) => [k, (end[k] - start[k]) * 1000 / seconds]));
  const shown = answer ? { presented: (framesAfter[0] - framesBefore[0]) / seconds,
    copied: (framesAfter[1] - framesBefore[1]) / seconds } : {};
  return { total: kKinds.reduce((sum, k) => sum + used[k], 0), ...used, ...shown };
}

// The answered call against the camera drawn into a canvas, in runs of one each, interleaved,
// which of the two goes first alternating: the medians of each. In a browser of their own: after
// the other sections, the reference measured first in their browser read 300-400 ms/s, against
// 450-500 fresh or later, and one such pair was the whole figure.
async function callCpu(url, runs) {
  const browser = await launchBrowser();
  const call = [], drawnCamera = [];
  try {
    for (let i = 0; i < runs; ++i) {
      const measureReference = async () => drawnCamera.push(
        await idleCpu(browser, `${url}bench/camera-canvas.html`, 'window.drawing === true'));
      const measureCall = async () => call.push(
        await idleCpu(browser, url, 'FakeCallHost.frames.presented > 0', 8, { answer: true }));
      for (const measure of i % 2 === 0 ? [measureReference, measureCall] : [measureCall, measureReference]) await measure();
    }
  } finally {
    await browser.close();
  }
  const medians = (xs) => Object.fromEntries(Object.keys(xs[0]).map((k) => [k, median(xs.map((x) => x[k]))]));
  return { call: medians(call), drawnCamera: medians(drawnCamera) };
}

async function firstFrame(browser, url, bareUrl, visits = 5) {
  const app = [], bare = [];
  for (let i = 0; i < visits; ++i) {
    for (const [target, out] of [[url, app], [bareUrl, bare]]) {
      const { page, close } = await openPage(browser, target);
      await page.waitForFunction(`${firstMark} !== undefined`, { timeout: 30000 });
      out.push(await page.evaluate(firstMark));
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
  await answerCall(page, (x, y) => page.mouse.click(x * scale, y * scale));
  await sleep(3000);  // past the reveal: every view shows
  await page.evaluate(() => { window.frameMs = []; });
  await sleep(5000);
  const ms = await page.evaluate(() => window.frameMs);
  await closeContext(context);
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
  const option = (name) => (args.includes(name) ? args[args.indexOf(name) + 1] : null);
  const siteDir = option('--site') ?? require('../../tests/web/support.js').site;
  const only = option('--only')?.split(',');
  const runs = Number(option('--runs') ?? 3);
  const measures = (group) => !only || only.includes(group);
  process.env.FAKECALL_WEB_SITE = siteDir;
  let gz = 0, raw = 0, counting = true;
  const sentFiles = [];  // { file, at: the time it was sent, ms since the epoch }
  const server = await startServer({ mounts: { '/': siteDir, '/bench': __dirname }, gzip: true, onSend: (file, status) => {
    if (!counting || status !== 200) return;
    sentFiles.push({ file, at: Date.now() });
    gz += gzipSize(file);
    raw += fs.statSync(file).size;
  } });
  server.sent = () => {
    counting = false;
    return { gz, raw };
  };
  server.sentFiles = () => sentFiles;
  const bareUrl = `${server.url}bench/bare.html`;
  const browser = await launchBrowser();
  try {
    if (measures('transfer')) {
      const sent = await transfer(browser, server.url, server);
      row('first visit before the first frame, gzipped', sent.beforeFirstFrame / 1e6, 1.0, 'MB');
      row('first visit, whole app, gzipped', sent.gz / 1e6, 1.3, 'MB');
      row('first visit, whole app, uncompressed', sent.raw / 1e6, 2.5, 'MB');
    }
    if (measures('first')) {
      const first = await firstFrame(browser, server.url, bareUrl);
      row('navigation to the first drawn frame', first.app, first.bare, 'ms');
    }
    if (measures('phone')) {
      const ph = await phone(browser, server.url, bareUrl);
      row('phone: first paint (the app\'s face)', ph.pick(ph.app, 'paint'), ph.pick(ph.bare, 'first'), 'ms');
      row('phone: first drawn frame (the menu)', ph.pick(ph.app, 'first'), ph.pick(ph.bare, 'first'), 'ms');
      row('phone: the menu answers a tap', ph.pick(ph.app, 'answer'), 5000, 'ms');
      // The repeat visits need the worker that the transfer's visit installed.
      if (measures('transfer')) row('phone: repeat visit to the menu (service worker)', await repeatVisits(browser, server.url), 600, 'ms');
    }
    if (measures('idle')) {
      const emptyFrames = await idleCpu(browser, `${server.url}bench/raf.html`, 'true');
      const menu = await idleCpu(browser, server.url, 'FakeCallHost.frames.presented > 0');
      row('idle menu, browser CPU', menu.total, emptyFrames.total, 'ms/s');
    }
    if (measures('idle') || measures('call')) {
      const { call, drawnCamera } = await callCpu(server.url, runs);
      const of = runs > 1 ? `, median of ${runs}` : '';
      row(`answered call, browser CPU${of}`, call.total, drawnCamera.total, 'ms/s');
      for (const kind of kKinds) row(`  of it, ${kKindNames[kind]}`, call[kind], drawnCamera[kind], 'ms/s');
      row('answered call, frames presented, against camera frames copied', call.presented, call.copied, '/s');
    }
    if (measures('frame')) {
      const desktop = desktopFrame();
      for (const renderer of ['gl', 'software']) {
        const t = await frameTimes(browser, `${server.url}?renderer=${renderer}`, { width: 540, height: 960, ratio: 1 });
        row(`answered call, main thread per frame, median (${renderer}, 540x960)`, t.median, desktop, 'ms');
        row(`answered call, main thread per frame, mean (${renderer}, 540x960)`, t.mean, desktop, 'ms');
      }
      for (const renderer of ['gl', 'software']) {
        const t = await frameTimes(browser, `${server.url}?renderer=${renderer}`, { width: 405, height: 720, ratio: 2 });
        row(`answered call, main thread per frame, median (${renderer}, 810x1440)`, t.median, null, 'ms');
      }
    }
    if (measures('camera')) {
      const cam = await camera(browser, server.url);
      row(`camera frame into wasm memory (${cam.width}x${cam.height})`, cam.host, cam.bare, 'ms');
    }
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
