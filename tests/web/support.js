// What the browser tests share: Debian's chromium driven by puppeteer-core, the web build's
// folder served on 127.0.0.1, and a person's ways with the page (taps at the screen's reference
// pixels, what the screen shows at a point, the engine log in the console).
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { execFileSync } = require('child_process');
const puppeteer = require('puppeteer-core');
const { startServer } = require('../../scripts/web-serve.js');

const repo = path.join(__dirname, '..', '..');
// The web build's output (scripts/web-test and CI build it first), and the desktop program.
const site = process.env.FAKECALL_WEB_SITE || path.join(repo, 'build', 'web', 'site');
const desktopProgram = process.env.FAKECALL_BINARY || path.join(repo, 'build', 'default', 'apps', 'fakecall', 'fakecall');

function chromium() {
  if (process.env.FAKECALL_CHROMIUM) return process.env.FAKECALL_CHROMIUM;
  for (const dir of (process.env.PATH || '').split(':')) {
    const candidate = path.join(dir, 'chromium');
    if (fs.existsSync(candidate)) return candidate;
  }
  throw new Error('no chromium on PATH (install Debian\'s chromium, or set FAKECALL_CHROMIUM)');
}

// A fake camera and microphone, sound without a gesture, nothing fetched by the browser itself.
function launchBrowser() {
  const args = [
    '--use-fake-device-for-media-stream',
    '--autoplay-policy=no-user-gesture-required',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-default-apps',
    '--disable-sync',
    '--disable-extensions',
    '--no-first-run',
    '--metrics-recording-only',
    '--enable-unsafe-swiftshader',  // WebGL on the CPU where there is no GPU, asked for
  ];
  if (process.getuid?.() === 0) args.push('--no-sandbox');  // chromium's sandbox refuses root
  return puppeteer.launch({ executablePath: chromium(), headless: true, args });
}

// Serves the site at / and a folder of the test's own files at /fixtures/.
async function startSite() {
  if (!fs.existsSync(path.join(site, 'fakecall.wasm'))) throw new Error(`no web build in ${site}: run scripts/web-test`);
  const fixtures = fs.mkdtempSync(path.join(os.tmpdir(), 'fakecall-web-'));
  const server = await startServer({ mounts: { '/': site, '/fixtures': fixtures } });
  return {
    url: server.url,
    fixtures,
    write(name, text) {
      fs.writeFileSync(path.join(fixtures, name), text);
      return `fixtures/${name}`;
    },
    async close() {
      await server.close();
      fs.rmSync(fixtures, { recursive: true, force: true });
    },
  };
}

// One browser and one served site for a test file's tests: shared.browser, shared.site.
function withBrowserAndSite(test) {
  const shared = {};
  test.before(async () => {
    [shared.browser, shared.site] = await Promise.all([launchBrowser(), startSite()]);
  });
  test.after(async () => {
    await shared.browser?.close();
    await shared.site?.close();
  });
  return shared;
}

// The page of the CSS size of a small phone, at twice its pixels; camera: 'grant' or 'deny'.
// In a context of its own (closed with it), or the browser's first one when it must not be
// incognito (which cannot install). Collects the console, page errors and every request's address.
// init: a function run in the page before its own scripts (a spy, say).
async function openPage(browser, url, { camera = 'grant', incognito = true, init = null } = {}) {
  const context = incognito ? await browser.createBrowserContext() : browser.defaultBrowserContext();
  await context.overridePermissions(new URL(url).origin, camera === 'grant' ? ['camera'] : []);
  const page = await context.newPage();
  await page.setViewport({ width: 405, height: 720, deviceScaleFactor: 2 });
  const record = { console: [], errors: [], requests: [] };
  page.on('console', (m) => record.console.push({ type: m.type(), text: m.text() }));
  page.on('pageerror', (e) => record.errors.push(e.message));
  page.on('request', (r) => record.requests.push(r.url()));
  if (init) await page.evaluateOnNewDocument(init);
  await page.goto(url);
  return { page, context, record, close: () => (incognito ? context.close() : page.close()) };
}

// The engine's lines in the console ("SECONDS LEVEL TEXT").
const logLine = /^(\d+\.\d{3}) (INFO|WARNING|ERROR) (.*)$/;
function engineLog(record) {
  return record.console.map((m) => m.text).filter((t) => logLine.test(t));
}

async function waitForLog(page, record, text, timeout = 20000) {
  const start = Date.now();
  while (!engineLog(record).some((l) => l.match(logLine)[3] === text)) {
    if (Date.now() - start > timeout) throw new Error(`no "${text}" in the log within ${timeout} ms`);
    await sleep(50);
  }
}

const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

// The 1080x1920 reference screen fills the 405x720 page: a reference pixel is 0.375 CSS pixels.
const kScale = 405 / 1080;
async function tap(page, x, y) {
  await page.mouse.click(x * kScale, y * kScale);
}

// The colours seen at reference points of the 405x720 page.
async function colours(page, points) {
  return coloursAt(page, points.map(([x, y]) => [x * kScale, y * kScale]));
}

// The colours seen at CSS points, from a screenshot (decoded by the page itself).
async function coloursAt(page, points) {
  return page.evaluate(pngColours, await page.screenshot({ encoding: 'base64' }), points);
}

// Run in the page: the colours at CSS points of a screenshot of it (a PNG file, base64). Decoded
// from its bytes, not fetched: the page's policy lets it fetch only its own site.
async function pngColours(data, points) {
  const bytes = Uint8Array.from(atob(data), (c) => c.charCodeAt(0));
  const bitmap = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
  const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
  const context = canvas.getContext('2d');
  context.drawImage(bitmap, 0, 0);
  const perCss = bitmap.width / innerWidth;
  return points.map(([x, y]) => [...context.getImageData(Math.round(x * perCss), Math.round(y * perCss), 1, 1).data.slice(0, 3)]);
}

function near(got, want, tolerance = 24) {
  return got.every((c, i) => Math.abs(c - want[i]) <= tolerance);
}

// Runs the desktop program; returns { status, stdout, stderr }.
function runDesktop(args) {
  try {
    const stdout = execFileSync(desktopProgram, args, { encoding: 'utf8', stdio: ['ignore', 'pipe', 'pipe'] });
    return { status: 0, stdout, stderr: '' };
  } catch (e) {
    return { status: e.status, stdout: e.stdout || '', stderr: e.stderr || '' };
  }
}

module.exports = { repo, site, desktopProgram, launchBrowser, startSite, withBrowserAndSite, openPage, engineLog, logLine, waitForLog,
  sleep, tap, colours, coloursAt, pngColours, near, runDesktop };
