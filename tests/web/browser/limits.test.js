// The students' page at its edges, in Debian's chromium: names in the
// address that are no program (the names every JavaScript object answers
// to among them), a browser whose DecompressionStream takes no raw deflate
// (the program's WebAssembly inflated by fflate), the browser's storage
// full or barred to the page, and
// phone and tablet screens in touch emulation, where the 80 x 25 terminal
// must fit the width and still take a session typed after a tap.
//
//   node --test tests/web/browser/limits.test.js
'use strict';
const { test } = require('node:test');
const assert = require('node:assert/strict');
const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { serve, launch } = require('../../../bench/web/chromium');
const { SITE, nativeProgram } = require('../paths.js');
const { TIMEOUT_MS, sleep, keyScript, screenRows, waitScreen, play } = require('./page.js');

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

// ---- A browser without raw deflate ----------------------------------------

// The programs' WebAssembly is deflated inside channel.js and bend.js: the
// browser inflates it where its DecompressionStream takes raw deflate, and
// the site's fflate, loaded from beside the script, where it does not.  Both
// ways reach the first prompt and take keys; only the second asks for fflate.
test('the program starts with the browser\'s inflation and, without it, with fflate', { timeout: 120000 }, async (t) => {
  await withBrowser({}, async (browser, origin) => {
    for (const [how, without] of [['DecompressionStream', false], ['fflate', true]]) {
      const problems = [];
      const page = await newPage(browser, problems);
      if (without) {
        await page.evaluateOnNewDocument(() => {
          const Native = window.DecompressionStream;
          window.DecompressionStream = function (format) {
            if (format === 'deflate-raw') throw new TypeError('unsupported compression format');
            return new Native(format);
          };
        });
      }
      const asked = [];
      page.on('request', (r) => asked.push(new URL(r.url()).pathname));
      await page.goto(origin + '/index.html?program=bend');
      const prompt = await waitScreen(page, 'Nazwa zbioru wyników:').then(() => true, (e) => e.message);
      await page.click('#terminal');
      await page.keyboard.type('abc');
      const echoed = await waitScreen(page, 'abc').then(() => true, (e) => e.message);
      await t.test(how, () => {
        assert.equal(prompt, true, 'the first prompt');
        assert.equal(echoed, true, 'the keys echoed');
        assert.equal(asked.includes('/vendor/fflate.js'), without);
        assert.deepEqual(problems, []);
      });
      await page.close();
    }
  });
});

// ---- The browser's storage full or barred ----------------------------------

// The rows of the stored list: cells and whether the row says it is short.
function storedRows(page) {
  return page.$$eval('#stored tbody tr', (rows) => rows.map((r) => ({
    cells: Array.from(r.cells, (c) => c.textContent),
    short: r.classList.contains('short')
  })));
}

// Waits for the word below the stored list to match; the list is shown
// again a moment after the section closed, later on a busy machine (the
// assertions after the wait say what was shown when it never matched).
function said(page, pattern) {
  return page.waitForFunction((src) => new RegExp(src).test(document.getElementById('stored-info').textContent),
                              { timeout: TIMEOUT_MS }, pattern.source).catch(() => {});
}

// What a refusal of the browser says: Polish words, the way to the whole
// report, and none of the browser's own (English) text.
function assertSaidInPolish(text, pattern) {
  assert.match(text, pattern);
  assert.match(text, /Pobierz raport/);
  assert.doesNotMatch(text, /Failed|denied|IDB|Indexed|Quota|Error|Database|:\s*$/i);
}

test('storage full: said in Polish, and a shorter stored copy says so, after a reload too',
     { timeout: 180000 }, async (t) => {
  await withBrowser({}, async (browser, origin) => {
    const problems = [];
    const page = await newPage(browser, problems);
    await page.setViewport({ width: 1500, height: 1050 });
    // Room for bend's first sections, not for its whole report, in a store
    // the page has opened and that is then emptied: so the browser counts
    // its use afresh under the new quota (a database made under the
    // override may go on uncounted on a busy machine).
    await page.goto(origin + '/index.html');
    await page.waitForFunction(() => /^(Raporty zapisane|Nie ma zapisanych|Każda)/.test(
      document.getElementById('stored-info').textContent), { timeout: TIMEOUT_MS }).catch(() => {});
    const cdp = await page.createCDPSession();
    await cdp.send('Storage.clearDataForOrigin', { origin, storageTypes: 'indexeddb' });
    await cdp.send('Storage.overrideQuotaForOrigin', { origin, quotaSize: 2000 });
    await play(page, origin, 'bend', async () => {});
    await said(page, /pełna/);
    const written = await page.$eval('#report-info', (e) => Number(/, (\d+) B\.$/.exec(e.textContent)[1]));
    const info = await page.$eval('#stored-info', (e) => e.textContent);
    const link = await page.$eval('#report-download', (a) => !a.hidden);
    const rows = await storedRows(page);
    await t.test('the page says the storage is full and that the download link keeps the report', () => {
      assert.ok(written > 0);
      assertSaidInPolish(info, /pamięć przeglądarki.*jest pełna/i);
      assert.equal(link, true);
    });
    const check = (list) => {
      for (const r of list) {
        if (r.cells[3] === written + ' B') assert.equal(r.short, false, r.cells.join(' | '));
        else {
          assert.equal(r.short, true, r.cells.join(' | '));
          assert.match(r.cells[3], /^\d+ B \(niepełny/);
        }
      }
    };
    // The sections that found room: their copy stays, marked.  How many
    // find room in 2000 B is the browser's count of its database, which on a
    // busy machine may leave none: then no copy at all, never a whole one.
    await t.test('the copy of the sections that found room is listed as incomplete', () => {
      assert.ok(rows.length <= 1, rows.map((r) => r.cells.join(' | ')).join('\n'));
      for (const r of rows) assert.equal(r.short, true, r.cells.join(' | '));
      check(rows);
    });
    await page.reload();
    await said(page, /^(Raporty zapisane|Nie ma zapisanych)/);
    const again = await storedRows(page);
    const againInfo = await page.$eval('#stored-info', (e) => e.textContent);
    await t.test('after a reload the shorter copy still says so', () => {
      assert.deepEqual(again, rows);
      assert.match(againInfo, rows.length ? /niepełny/ : /^Nie ma zapisanych/);
    });

    // With room again a new run is stored whole, and says nothing of it.
    await cdp.send('Storage.overrideQuotaForOrigin', { origin });
    await play(page, origin, 'bend', async () => {});
    await page.waitForFunction(() => document.querySelectorAll('#stored tbody tr:not(.short)').length > 0,
                               { timeout: TIMEOUT_MS }).catch(() => {});
    const roomy = await storedRows(page);
    const roomyInfo = await page.$eval('#stored-info', (e) => e.textContent);
    await t.test('with room again the next run is stored whole', () => {
      assert.equal(roomy.filter((r) => !r.short && r.cells[3] === written + ' B').length, 1);
      assert.match(roomyInfo, /^Raporty zapisane/);
      check(roomy.filter((r) => !r.short));
      assert.deepEqual(problems, []);
    });
  });
});

test('storage barred to the page: said in Polish, the report still downloads', { timeout: 120000 }, async (t) => {
  // A sandboxed document (no allow-same-origin) has an opaque origin: the
  // browser itself refuses it IndexedDB.
  await withBrowser({ 'content-security-policy': 'sandbox allow-scripts allow-downloads' }, async (browser, origin) => {
    const problems = [];
    const page = await newPage(browser, problems);
    await page.setViewport({ width: 1500, height: 1050 });
    await page.goto(origin + '/index.html');
    await page.waitForFunction(() => !/^Każda zamknięta/.test(document.getElementById('stored-info').textContent),
                               { timeout: TIMEOUT_MS });
    const atStart = await page.$eval('#stored-info', (e) => e.textContent);
    await play(page, origin, 'channel', async () => {});
    await said(page, /nie został zapisany/);
    const afterRun = await page.$eval('#stored-info', (e) => e.textContent);
    const link = await page.$eval('#report-download', (a) => !a.hidden && a.href.startsWith('blob:'));
    await t.test('on opening the page', () => assertSaidInPolish(atStart, /nie pozwala/));
    await t.test('after a closed section', () => {
      assertSaidInPolish(afterRun, /nie pozwala.*nie został zapisany/);
      assert.equal(link, true);
      assert.deepEqual(problems, []);
    });
  });
});

// ---- Phones and tablets ----------------------------------------------------

// Where the terminal is and what would scroll sideways.
function layout(page) {
  return page.evaluate(() => {
    const box = (id) => document.getElementById(id).getBoundingClientRect();
    const screen = document.querySelector('#terminal .xterm-screen').getBoundingClientRect();
    const terminal = box('terminal');
    const note = document.getElementById('turn-note');
    return {
      width: document.documentElement.clientWidth,
      scrollWidth: document.documentElement.scrollWidth,
      terminal: { left: terminal.left, right: terminal.right },
      screen: { left: screen.left, right: screen.right, width: screen.width },
      terminalBottom: box('terminal-panel').bottom,
      reportTop: box('report-panel').top,
      turn: note !== null && !note.hidden && getComputedStyle(note).display !== 'none',
      focused: document.activeElement && document.activeElement.classList.contains('xterm-helper-textarea'),
      // What reaches beyond the width, for the message.
      beyond: Array.from(document.querySelectorAll('body *'))
        .filter((e) => e.getBoundingClientRect().right > document.documentElement.clientWidth + 0.5)
        .slice(0, 5).map((e) => e.tagName.toLowerCase() + (e.id ? '#' + e.id : '') +
                                 (typeof e.className === 'string' && e.className ? '.' + e.className : ''))
    };
  });
}

function assertFits(got, where) {
  assert.ok(got.scrollWidth <= got.width,
            `${where}: the page is ${got.scrollWidth} px wide in ${got.width} px: ${got.beyond.join(' ')}`);
  assert.ok(got.terminal.left >= 0 && got.terminal.right <= got.width,
            `${where}: the terminal is at ${got.terminal.left}..${got.terminal.right} in ${got.width} px`);
}

test('on phones and tablets the whole terminal fits the width and takes a session after a tap',
     { timeout: 300000 }, async (t) => {
  const native = fs.mkdtempSync(path.join(os.tmpdir(), 'kt-native-'));
  execFileSync(nativeProgram('native_screen'), [nativeProgram('channel'), keyScript('channel'), native],
               { stdio: ['ignore', 'inherit', 'inherit'] });
  try {
    await withBrowser({}, async (browser, origin) => {
      const viewport = await browser.newPage();
      const meta = await (async () => {
        await viewport.goto(origin + '/index.html');
        return viewport.$eval('meta[name="viewport"]', (m) => m.content);
      })();
      await viewport.close();
      await t.test('pinch zoom stays allowed', () => {
        assert.match(meta, /width=device-width/);
        assert.doesNotMatch(meta, /user-scalable\s*=\s*(no|0)|maximum-scale/);
      });

      // Portrait phones shrink the terminal's letters and say that turning
      // the phone reads better; a landscape phone and a tablet need neither.
      const screens = [
        { width: 320, height: 568, turn: true },
        { width: 390, height: 844, turn: true },
        { width: 844, height: 390, turn: false },
        { width: 768, height: 1024, turn: false }
      ];
      for (const s of screens) {
        const where = `${s.width} x ${s.height}`;
        const problems = [];
        const page = await newPage(browser, problems);
        await page.setViewport({ width: s.width, height: s.height, isMobile: true, hasTouch: true,
                                 deviceScaleFactor: 2 });
        let before = null;
        const differ = [];
        const status = await play(page, origin, 'channel', async (shot) => {
          const want = fs.readFileSync(path.join(native, shot + '.rows'), 'utf8').split('\n').slice(0, -1);
          const got = await screenRows(page);
          if (got.join('\n') !== want.join('\n')) differ.push(shot);
          if (shot === 'name') before = await layout(page);
        }, async () => {
          // The keys go where a tap puts them: nothing else holds the focus.
          await waitScreen(page, 'Podaj nazwe zbioru');
          await page.evaluate(() => document.activeElement && document.activeElement.blur());
          await page.tap('#terminal');
        });
        const after = await layout(page);
        t.diagnostic(`${where}: page ${after.scrollWidth} px wide in ${after.width} px, the 80 columns ` +
                     `${after.screen.width.toFixed(1)} px at ${after.screen.left.toFixed(1)}..` +
                     `${after.screen.right.toFixed(1)}, note to turn ${after.turn ? 'shown' : 'hidden'}`);
        await t.test(where, () => {
          assert.equal(before.focused, true, 'a tap on the terminal gives it the keys');
          assertFits(before, where);
          assertFits(after, where);
          assert.ok(after.terminalBottom <= after.reportTop || s.width >= 1200, 'the panels below the terminal');
          assert.equal(after.turn, s.turn, 'the note to turn the phone');
          assert.deepEqual(differ, [], 'screens unlike the native program\'s');
          assert.match(status, /stanem 0\b/);
          assert.deepEqual(problems, []);
        });
        if (s.turn) {
          // Turned to landscape the letters grow back, and the note goes.
          await page.setViewport({ width: s.height, height: s.width, isMobile: true, hasTouch: true,
                                   deviceScaleFactor: 2 });
          await page.waitForFunction((w) => document.querySelector('#terminal .xterm-screen')
            .getBoundingClientRect().width > w + 100, { timeout: TIMEOUT_MS }, after.screen.width).catch(() => {});
          const turned = await layout(page);
          await t.test(`${where} turned to ${s.height} x ${s.width}`, () => {
            assertFits(turned, 'turned');
            assert.ok(turned.screen.width > after.screen.width + 100,
                      `the terminal ${after.screen.width} px wide, turned ${turned.screen.width} px`);
            assert.equal(turned.turn, false);
          });
        }
        await page.close();
      }
    });
  } finally {
    fs.rmSync(native, { recursive: true, force: true });
  }
});
