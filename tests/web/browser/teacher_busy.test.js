// The teacher's page under a class of hundreds, in chromium: while the kit
// (in its Web Worker) makes a class of 500 and checks and stores 300
// reports the page goes on answering (the longest block of its main thread
// under 100 ms, by the browser's long-task timing), and a 15 MB file that
// is no class file is refused within a second, it or a report of one 5 MB
// line with no more than an excerpt of it on the page.
//
//   node --test tests/web/browser/
'use strict';
const { test } = require('node:test');
const assert = require('node:assert/strict');
const { serve, launch } = require('../../../bench/web/chromium');
const { SITE } = require('../paths.js');

const TIMEOUT_MS = 120000;
// The longest block allowed, the page's aim: on this machine, idle, the
// blocks are under 50 ms (the browser's long-task timing names none), so
// that a few browser tests beside it leave room.
const MOST_BLOCK_MS = 100;
// A file that is no class file is refused within a second.
const MOST_REFUSAL_MS = 1000;

test('the teacher\'s page answers while the kit works on a class of 500', { timeout: 5 * 60 * 1000 }, async (t) => {
  const { server, origin } = await serve(SITE);
  const chromium = await launch();
  try {
    const page = await chromium.browser.newPage();
    const problems = [];
    page.on('pageerror', (e) => problems.push(e.message));
    page.on('dialog', (d) => d.accept());
    // Two measures of the main thread: the browser's long tasks (50 ms and
    // more), and the longest wait of a timer asked again and again, which
    // sees shorter blocks too (and the timer's few milliseconds).
    await page.evaluateOnNewDocument(() => {
      window.ktLong = [];
      window.ktGap = 0;
      new PerformanceObserver((l) => { for (const e of l.getEntries()) window.ktLong.push(e.duration); })
        .observe({ entryTypes: ['longtask'] });
      let last = performance.now();
      (function tick() {
        const now = performance.now();
        window.ktGap = Math.max(window.ktGap, now - last);
        last = now;
        setTimeout(tick, 0);
      })();
    });
    await page.goto(origin + '/teacher.html');
    await page.waitForFunction(() => /Otwórz plik klasy/.test(document.getElementById('class-status').textContent),
                               { timeout: TIMEOUT_MS });
    const longest = () => page.evaluate(() => ({ task: Math.round(Math.max(0, ...window.ktLong)),
                                                gap: Math.round(window.ktGap) }));
    const reset = () => page.evaluate(() => { window.ktLong = []; window.ktGap = 0; });

    // A class of 500, the page asked in between how long it takes to answer.
    const names = Array.from({ length: 500 }, (_, k) => 'Student' + k + ' Imię' + k).join('\n');
    await page.$eval('#vary-names', (e, v) => { e.value = v; }, names);
    await reset();
    await page.click('#vary-button');
    const answers = [];
    while (!/liczba studentów 500/.test(await page.$eval('#class-status', (e) => e.textContent))) {
      const asked = Date.now();
      await page.evaluate(() => new Promise((r) => setTimeout(r, 0)));
      answers.push(Date.now() - asked);
      await new Promise((r) => setTimeout(r, 50));
      assert.ok(answers.length < 2000, 'the class of 500 never came');
    }
    // Its table, handouts and key pages come in turns after the status.
    await page.waitForFunction(() => document.querySelectorAll('#assignments tbody tr').length === 500 &&
                               document.querySelectorAll('#handouts .handout').length === 500,
                               { timeout: TIMEOUT_MS });
    const made = await longest();
    const working = answers.length;

    // Locked, so that every batch is stored too.
    await page.type('#passphrase', 'pięćset');
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => /jest zapamiętana w/.test(document.getElementById('store-status').textContent),
                               { timeout: TIMEOUT_MS });

    // 300 of its reports checked and stored with the class, the files made
    // before the clock starts.
    await page.evaluate(() => KtClass.kitCall('make', KtClass.current().bytes, '').then((r) => {
      window.ktDrop = new DataTransfer();
      r.parts.filter((p) => /\.txt$/.test(p.name)).slice(0, 300).forEach((p) => window.ktDrop.items.add(new File([p.bytes], p.name.slice(8))));
    }));
    await new Promise((r) => setTimeout(r, 300));
    await reset();
    await page.evaluate(() => {
      document.getElementById('reports-drop').dispatchEvent(new DragEvent('drop', { dataTransfer: window.ktDrop, bubbles: true, cancelable: true }));
    });
    await page.waitForFunction(() => /Sprawdzone raporty: 300/.test(document.getElementById('check-status').textContent) &&
                               /oddane raporty: 300/.test(document.getElementById('store-status').textContent) &&
                               document.querySelectorAll('#roster tbody tr').length > 0,
                               { timeout: TIMEOUT_MS });
    const checked = await longest();

    // A report of one 5 MB line: its details cut to an excerpt.
    await page.evaluate(() => {
      const dt = new DataTransfer();
      dt.items.add(new File([new Uint8Array(5 << 20).fill(66)], 'linia.txt'));
      document.getElementById('reports-drop').dispatchEvent(new DragEvent('drop', { dataTransfer: dt, bubbles: true, cancelable: true }));
    });
    await page.waitForFunction(() => document.querySelectorAll('#verdicts tbody tr').length === 301, { timeout: TIMEOUT_MS });
    const longestCell = await page.$$eval('#verdicts td, #verdicts th', (l) => Math.max(...l.map((c) => c.textContent.length)));

    // 15 MB of one cell, no line end: refused, the message an excerpt.
    await page.evaluate(() => {
      window.ktDrop = new DataTransfer();
      window.ktDrop.items.add(new File([new Uint8Array(15 << 20).fill(65)], 'duzy.csv'));
    });
    await new Promise((r) => setTimeout(r, 300));
    await reset();
    const started = Date.now();
    await page.evaluate(() => {
      document.getElementById('class-drop').dispatchEvent(new DragEvent('drop', { dataTransfer: window.ktDrop, bubbles: true, cancelable: true }));
    });
    await page.waitForFunction(() => /duzy\.csv nie został przyjęty/.test(document.getElementById('class-status').textContent),
                               { timeout: TIMEOUT_MS });
    const refusedMs = Date.now() - started;
    const refused = await page.$eval('#class-status', (e) => e.textContent);
    const opened = await longest();
    console.log('# longest main-thread block (long task; longest timer wait): making 500 ' + made.task + ' ms; ' +
                made.gap + ' ms, checking and storing 300 ' + checked.task + ' ms; ' + checked.gap +
                ' ms, opening 15 MB ' + opened.task + ' ms; ' + opened.gap + ' ms (refused after ' + refusedMs + ' ms)');

    await t.test('making 500 and checking 300: the page keeps answering', () => {
      assert.ok(working > 0);
      assert.ok(made.task < MOST_BLOCK_MS, 'making 500 blocked the page ' + made.task + ' ms');
      assert.ok(Math.max(...answers) < MOST_BLOCK_MS + 200, 'an answer took ' + Math.max(...answers) + ' ms');
      assert.ok(checked.task < MOST_BLOCK_MS, 'checking 300 blocked the page ' + checked.task + ' ms');
    });
    await t.test('a bad input shows as an excerpt: a 15 MB cell, a 5 MB line', () => {
      assert.ok(refused.length < 400, refused.length + ' characters');
      assert.ok(opened.task < MOST_BLOCK_MS, 'opening 15 MB blocked the page ' + opened.task + ' ms');
      assert.ok(refusedMs < MOST_REFUSAL_MS, 'refused after ' + refusedMs + ' ms');
      assert.ok(longestCell <= 301, longestCell + ' characters in a cell');
      assert.deepEqual(problems, []);
    });
  } finally {
    await chromium.close();
    server.close();
  }
});
