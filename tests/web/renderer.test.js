// The renderer the page picks when its address names none, as the desktop picks: SDL's software
// renderer where the browser's WebGL would draw on the CPU, WebGL where a GPU draws it; and the
// address's renderer= over the browser's answer.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { openPage, withBrowserAndSite } = require('./support.js');

const shared = withBrowserAndSite(test);

// Run in the page before its scripts: WebGL refuses a context with a major performance caveat.
function caveat() {
  const getContext = HTMLCanvasElement.prototype.getContext;
  HTMLCanvasElement.prototype.getContext = function (kind, options) {
    return options?.failIfMajorPerformanceCaveat ? null : getContext.call(this, kind, options);
  };
}
// Run in the page before its scripts: WebGL names this renderer in WEBGL_debug_renderer_info.
function rendererNamed(name) {
  const getParameter = WebGLRenderingContext.prototype.getParameter;
  WebGLRenderingContext.prototype.getParameter = function (p) {
    return p === 0x9246 ? name : getParameter.call(this, p);  // UNMASKED_RENDERER_WEBGL
  };
}
const kRendererChoices = [
  { name: 'WebGL with a major performance caveat', init: caveat, want: 'software', why: /major performance caveat/ },
  { name: 'WebGL naming a CPU rasteriser', init: `(${rendererNamed})('llvmpipe (LLVM 15.0.7, 256 bits)')`, want: 'software', why: /draws on the CPU \(llvmpipe/ },
  { name: 'WebGL naming a GPU', init: `(${rendererNamed})('Test GPU')`, want: 'gl', why: /draws on Test GPU/ },
  { name: 'renderer=gl in the address, over a caveat', init: caveat, query: '?renderer=gl', want: 'gl', why: null },
];
for (const choice of kRendererChoices) {
  test(`the renderer, ${choice.name}: ${choice.want}`, { timeout: 60000 }, async () => {
    const { page, record, close } = await openPage(shared.browser, `${shared.site.url}${choice.query ?? ''}`, { init: choice.init });
    try {
      await page.waitForFunction(() => FakeCallHost.frames.presented > 0, { timeout: 30000 });
      const chosen = record.console.map((m) => m.text).filter((t) => t.startsWith('fakecall: renderer '));
      if (choice.why) {
        assert.strictEqual(chosen.length, 1, `one line of the choice: ${JSON.stringify(chosen)}`);
        assert.ok(chosen[0].startsWith(`fakecall: renderer ${choice.want}: `) && choice.why.test(chosen[0]), chosen[0]);
      } else {
        assert.deepStrictEqual(chosen, [], 'no choice where the address names the renderer');
      }
      // The canvas holds the renderer's context: WebGL's, or the 2D one SDL's software renderer draws with.
      const drawnWith = await page.evaluate(() => (document.getElementById('canvas').getContext('2d') ? 'software' : 'gl'));
      assert.strictEqual(drawnWith, choice.want);
      assert.deepStrictEqual(record.errors, []);
    } finally {
      await close();
    }
  });
}

// A later visit starts with the renderer found before, without asking WebGL first, and asks again
// once idle: here the browser has since got a GPU, which the next visit takes.
test('the renderer found on an earlier visit, then asked again', { timeout: 60000 }, async () => {
  const init = `localStorage.setItem('fakecall.renderer', JSON.stringify({ renderer: 'software', why: 'the browser\\'s WebGL draws on the CPU (llvmpipe)' }));
    (${rendererNamed})('Test GPU')`;
  const { page, record, close } = await openPage(shared.browser, shared.site.url, { init });
  try {
    await page.waitForFunction(() => FakeCallHost.frames.presented > 0, { timeout: 30000 });
    const chosen = record.console.map((m) => m.text).filter((t) => t.startsWith('fakecall: renderer '));
    assert.deepStrictEqual(chosen, ['fakecall: renderer software: the browser\'s WebGL draws on the CPU (llvmpipe) (found on an earlier visit)']);
    assert.strictEqual(await page.evaluate(() => (document.getElementById('canvas').getContext('2d') ? 'software' : 'gl')), 'software');
    await page.waitForFunction(() => JSON.parse(localStorage.getItem('fakecall.renderer')).renderer === 'gl', { timeout: 30000 });
    assert.deepStrictEqual(record.errors, []);
  } finally {
    await close();
  }
});
