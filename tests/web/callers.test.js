// A caller made on the page by touch and typing, kept in the browser's own storage: found again
// after a reload, and chosen.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { launchBrowser, startSite, openPage, sleep, tap } = require('./support.js');

// Reference pixels of what is tapped (the scenes' anchors on the 1080x1920 screen).
const kCallersButton = [907, 86];
const kNewCaller = [540, 1632];
const kNameBox = [540, 307];
const kSave = [310, 1670];
const kFirstChoose = [635, 614];

test('a caller typed on the page is kept across a reload', { timeout: 120000 }, async () => {
  const [browser, site] = await Promise.all([launchBrowser(), startSite()]);
  try {
    const { page, record } = await openPage(browser, site.url);
    await page.waitForFunction(() => FakeCallHost.frames.presented > 0, { timeout: 60000, polling: 100 });
    await sleep(500);
    for (const [point, then] of [[kCallersButton, null], [kNewCaller, null], [kNameBox, 'Kim Park'], [kSave, null],
      [kFirstChoose, null]]) {
      await tap(page, ...point);
      await sleep(400);  // the next scene loads at the end of a frame
      if (then) await page.keyboard.type(then);
    }
    await sleep(500);  // written back to IndexedDB in the background

    await page.reload();
    await page.waitForFunction(() => FakeCallHost.frames.presented > 0, { timeout: 60000, polling: 100 });
    const kept = await page.evaluate(() => ({
      caller: Module.FS.readFile('/data/fakecall/callers/1/caller.json', { encoding: 'utf8' }),
      chosen: Module.FS.readFile('/data/fakecall/chosen', { encoding: 'utf8' }),
    }));
    assert.strictEqual(JSON.parse(kept.caller).name, 'Kim Park');
    assert.strictEqual(kept.chosen, '1');
    assert.deepStrictEqual(record.errors, []);
    const elsewhere = record.requests.filter((url) => new URL(url).origin !== new URL(site.url).origin);
    assert.deepStrictEqual(elsewhere, [], 'nothing is sent anywhere');
  } finally {
    await browser.close();
    await site.close();
  }
});
