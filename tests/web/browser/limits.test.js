// The students' page at its edges, in Debian's chromium: names in the
// address that are no program (the names every JavaScript object answers
// to among them).
//
//   node --test tests/web/browser/limits.test.js
'use strict';
const { test } = require('node:test');
const assert = require('node:assert/strict');
const { serve, launch } = require('../../../bench/web/chromium');
const { SITE } = require('../paths.js');
const { sleep, waitScreen } = require('./page.js');

const CHOOSER = 'Wybierz program przyciskiem u góry strony: channel albo bend.';

// A fresh browser and server for one test, with the page's script errors
// gathered; headers go with every file the server sends.
async function withBrowser(headers, fn) {
  const { server, origin } = await serve(SITE, {}, headers);
  const chromium = await launch();
  try {
    await fn(chromium.browser, origin);
  } finally {
    await chromium.close();
    server.close();
  }
}

async function newPage(browser, problems) {
  const page = await browser.newPage();
  page.on('pageerror', (e) => problems.push(e.message));
  page.on('console', (m) => { if (m.type() === 'error') problems.push(m.text()); });
  page.on('dialog', (d) => d.accept());
  return page;
}

// ---- Names in the address that are no program ------------------------------

test('a name in the address that is no program shows the chooser', { timeout: 120000 }, async (t) => {
  await withBrowser({}, async (browser, origin) => {
    const problems = [];
    const page = await newPage(browser, problems);
    await page.setViewport({ width: 1500, height: 1050 });
    const asked = [];
    page.on('request', (r) => asked.push(new URL(r.url()).pathname));
    const names = ['constructor', '__proto__', 'toString', 'hasOwnProperty', 'valueOf',
                   'propertyIsEnumerable', 'isPrototypeOf', '../x', 'channel.js', 'CHANNEL', ''];
    for (const name of names) {
      asked.length = 0;
      await page.goto(origin + '/index.html?program=' + encodeURIComponent(name));
      const chooser = await page.waitForFunction((text) => document.getElementById('terminal').textContent
        .replace(/\u00a0/g, ' ').includes(text), { timeout: 5000 }, CHOOSER).then(() => true, () => false);
      // Enter in the terminal starts nothing either.
      await page.click('#terminal');
      await page.keyboard.press('Enter');
      await sleep(300);
      const seen = await page.evaluate(() => ({
        heading: document.getElementById('title-program').textContent,
        title: document.title,
        status: document.getElementById('status').textContent,
        pressed: Array.from(document.querySelectorAll('button.program'), (b) => b.getAttribute('aria-pressed'))
      }));
      await t.test(`?program=${name}`, () => {
        assert.equal(chooser, true, 'the terminal asks for a program');
        assert.equal(seen.heading, 'channel i bend');
        assert.equal(seen.title, 'channel i bend w przeglądarce');
        assert.equal(seen.status, 'Wybierz program: channel (koryto) albo bend (łuk).');
        assert.deepEqual(seen.pressed, [null, null]);
        assert.deepEqual(asked.filter((p) => /^\/(undefined|null|channel\.js|bend\.js)$/.test(p)), []);
      });
    }
    // The buttons still start a program on that page.
    await page.click('button.program[data-program="bend"]');
    await waitScreen(page, 'Nazwa zbioru wyników:');
    const heading = await page.$eval('#title-program', (e) => e.textContent);
    await t.test('a button starts its program after such an address', () => {
      assert.equal(heading, 'bend (łuk)');
      assert.ok(asked.includes('/bend.js'));
      assert.deepEqual(problems, []);
    });
  });
});
