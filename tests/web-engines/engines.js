// The two other browser engines phones run the page in, each behind one small driver: Debian's
// firefox-esr through puppeteer-core over WebDriver BiDi, and WebKitGTK's MiniBrowser through
// WebKitWebDriver, spoken to in plain WebDriver HTTP. Both need a display (xvfb-run): neither
// draws WebGL headless. Firefox plays sound only to an output device (PULSE_SERVER, a null sink).
//   for (const engine of engines) { const browser = await engine.launch(); const page = await browser.open(url); ... }
// A page: evaluate(fn, ...args) (fn runs in the page; a promise is awaited), click(x, y) at CSS
// pixels, screenshot() (PNG, base64), reload(), log() (a promise of the console's lines; WebKit's
// since the page last loaded), close().
'use strict';
const fs = require('fs');
const net = require('net');
const path = require('path');
const { spawn } = require('child_process');
const puppeteer = require('puppeteer-core');

// Every engine's page is this CSS size: the app's 1080x1920 reference screen at 450/1080.
// MiniBrowser's window is never narrower than 447 pixels.
const kViewport = { width: 450, height: 800 };

const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

// Firefox: a fake camera granted without asking; clicks, not taps (its driver sends no touches).
const firefox = {
  name: 'firefox',
  async launch() {
    const browser = await puppeteer.launch({
      browser: 'firefox',
      executablePath: process.env.FAKECALL_FIREFOX || '/usr/bin/firefox-esr',
      headless: false,
      extraPrefsFirefox: { 'media.navigator.streams.fake': true, 'media.navigator.permission.disabled': true },
    });
    return {
      async open(url) {
        const page = await browser.newPage();
        const lines = [];
        page.on('console', (m) => lines.push(m.text()));
        page.on('pageerror', (e) => lines.push(`page error: ${e.message}`));
        await page.setViewport({ ...kViewport, deviceScaleFactor: 1 });
        await page.goto(url);
        return {
          evaluate: (fn, ...args) => page.evaluate(fn, ...args),
          click: (x, y) => page.mouse.click(x, y),
          screenshot: () => page.screenshot({ encoding: 'base64' }),
          reload: () => page.reload(),
          log: async () => lines,
          close: () => page.close(),
        };
      },
      close: () => browser.close(),
    };
  },
};

// A free port on 127.0.0.1 for the driver to listen on.
function freePort() {
  return new Promise((done, fail) => {
    const server = net.createServer().once('error', fail);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => done(port));
    });
  });
}

// MiniBrowser, which libwebkit2gtk-4.1-0 keeps in its own folder of the machine's multiarch libraries.
function miniBrowser() {
  if (process.env.FAKECALL_MINIBROWSER) return process.env.FAKECALL_MINIBROWSER;
  for (const dir of fs.readdirSync('/usr/lib')) {
    const candidate = path.join('/usr/lib', dir, 'webkit2gtk-4.1', 'MiniBrowser');
    if (fs.existsSync(candidate)) return candidate;
  }
  throw new Error('no MiniBrowser in /usr/lib/*/webkit2gtk-4.1 (install libwebkit2gtk-4.1-0, or set FAKECALL_MINIBROWSER)');
}

// Console lines and errors kept in the page itself: plain WebDriver has no console of its own,
// so the lines before this is installed (right after each load) are not seen.
function keepConsole() {
  if (window.fakecallConsole) return;
  window.fakecallConsole = [];
  for (const level of ['log', 'info', 'warn', 'error']) {
    const original = console[level];
    console[level] = (...args) => {
      window.fakecallConsole.push(args.join(' '));
      original.apply(console, args);
    };
  }
  addEventListener('error', (e) => window.fakecallConsole.push(`page error: ${e.message}`));
}

// WebKit: MiniBrowser with WebKit's mock camera, driven by WebKitWebDriver.
const webkit = {
  name: 'webkit',
  async launch() {
    const port = await freePort();
    const driver = spawn(process.env.FAKECALL_WEBKIT_DRIVER || 'WebKitWebDriver', [`--port=${port}`, '--host=127.0.0.1'],
      { stdio: ['ignore', 'ignore', 'inherit'] });
    const exited = new Promise((done) => driver.once('exit', done));
    const call = async (method, route, body) => {
      const response = await fetch(`http://127.0.0.1:${port}${route}`, {
        method, headers: { 'Content-Type': 'application/json' }, body: body && JSON.stringify(body) });
      const { value } = await response.json();
      if (!response.ok) throw new Error(`WebKitWebDriver ${method} ${route}: ${value.error}: ${value.message}`);
      return value;
    };
    let session;
    const evaluate = (fn, ...args) => call('POST', `${session}/execute/sync`, { script: `return (${fn}).apply(null, arguments)`, args });
    const load = () => evaluate(keepConsole);
    try {
      for (let tries = 0; ; ++tries) {
        try {
          await call('GET', '/status');
          break;
        } catch (e) {
          if (tries === 100 || driver.exitCode !== null) throw new Error(`WebKitWebDriver did not start: ${e.message}`);
          await sleep(100);
        }
      }
      const { sessionId } = await call('POST', '/session', { capabilities: { alwaysMatch: { 'webkitgtk:browserOptions': {
        binary: miniBrowser(),
        args: ['--automation', '--enable-media-stream=true', '--enable-mock-capture-devices=true'] } } } });
      session = `/session/${sessionId}`;
      // The window is the page and MiniBrowser's own bars: sized once, then grown by what they take.
      await call('POST', `${session}/window/rect`, kViewport);
      const inner = await evaluate(() => [innerWidth, innerHeight]);
      await call('POST', `${session}/window/rect`,
        { width: 2 * kViewport.width - inner[0], height: 2 * kViewport.height - inner[1] });
      const page = await evaluate(() => [innerWidth, innerHeight]);
      if (page[0] !== kViewport.width || page[1] !== kViewport.height)
        throw new Error(`MiniBrowser's page is ${page.join('x')} CSS pixels, not ${kViewport.width}x${kViewport.height}`);
    } catch (e) {
      driver.kill();
      throw e;
    }
    return {
      async open(url) {
        await call('POST', `${session}/url`, { url });
        await load();
        return {
          evaluate,
          click: (x, y) => call('POST', `${session}/actions`, { actions: [{ type: 'pointer', id: 'mouse',
            parameters: { pointerType: 'mouse' }, actions: [{ type: 'pointerMove', origin: 'viewport', x: Math.round(x), y: Math.round(y) },
              { type: 'pointerDown', button: 0 }, { type: 'pointerUp', button: 0 }] }] }),
          screenshot: () => call('GET', `${session}/screenshot`),
          reload: async () => {
            await call('POST', `${session}/refresh`, {});
            await load();
          },
          log: () => evaluate(() => window.fakecallConsole),
          close: async () => {},
        };
      },
      async close() {
        await call('DELETE', session).catch(() => {});
        driver.kill();
        await exited;
      },
    };
  },
};

module.exports = { engines: [firefox, webkit], kViewport, sleep };
