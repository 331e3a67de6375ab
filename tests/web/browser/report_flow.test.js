// The report's way from the program to the page, as fast as a student can
// hand it keys and under the names a student types, in chromium against the
// native programs:
//   - a pasted bend session of 50 layouts ends within 2 s of page time, one
//     of 4 KB (the key queue's most) within 10 s, the report byte for byte
//     the native one, the page drawing frames meanwhile; the break key in
//     the middle of such a paste ends the run at once;
//   - report names with Polish letters in the report panel, the download,
//     the stored list and the drawing;
//   - channel without a report name says on the page that nothing is kept,
//     and the report /dev/tty goes to the terminal, as natively.
//
//   node --test tests/web/browser/report_flow.test.js
'use strict';
const { test } = require('node:test');
const assert = require('node:assert/strict');
const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { serve, launch, saveDownloads } = require('../../../bench/web/chromium');
const { SITE, nativeProgram, nativeEnv } = require('../paths.js');
const { runNative } = require('../node/runs.js');
const { TIMEOUT_MS, screenRows, waitScreen, waitStatus, drawingShown, paste, firstBendLayout } = require('./page.js');

const CHANNEL_DATA = '350\r0.3\r1.2\r80\r3\r2\r2\r0.5\r0.8\r0.9\r';
const LAYOUT = 'o\rd\r100\r600\r\r';  // the parts of a layout, and the next layout

// Pastes text and measures in the page, until the status says the run has
// ended and the report panel holds size bytes: the milliseconds from the
// paste, the frames drawn meanwhile and the longest time between two.
async function timedPaste(page, text, size) {
  await page.evaluate((n) => {
    window.ktPasted = new Promise((resolve) => {
      const start = performance.now();
      let frames = 0, last = start, longest = 0;
      const frame = () => {
        const now = performance.now();
        frames++;
        longest = Math.max(longest, now - last);
        last = now;
        const ended = /zakończył się/.test(document.getElementById('status').textContent);
        if (ended && document.getElementById('report-info').textContent.includes(', ' + n + ' B.')) {
          resolve({ ms: now - start, frames, longest });
        } else {
          requestAnimationFrame(frame);
        }
      };
      requestAnimationFrame(frame);
    });
  }, size);
  await paste(page, text);
  return page.evaluate(() => window.ktPasted);
}

function utf8OfCp852(bytes) {
  return execFileSync('iconv', ['-f', 'CP852', '-t', 'UTF-8'], { input: bytes }).toString('utf8')
    .replace(/\r\n/g, '\n');
}

// The SVG plot-report writes of the report's last design (its last page:
// out.svg, out-2.svg, ...) for the report bytes under the name.
function nativeSvg(bytes, name) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'kt-plot-'));
  try {
    fs.writeFileSync(path.join(dir, name), bytes);
    execFileSync(nativeProgram('plot-report'), [path.join(dir, name), '--format', 'svg', '-o', path.join(dir, 'out.svg')],
                 { env: nativeEnv('pl') });
    const pages = fs.readdirSync(dir).filter((f) => /^out(-\d+)?\.svg$/.test(f)).length;
    return fs.readFileSync(path.join(dir, pages > 1 ? `out-${pages}.svg` : 'out.svg'));
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

// The native run's one report for the chunks of keys.
function nativeReport(prog, chunks) {
  const run = runNative(prog, chunks);
  assert.equal(run.reports.size, 1, 'native reports: ' + [...run.reports.keys()].join(' '));
  return [...run.reports.values()][0];
}

// The bend page at its menu with the report c:many.txt and a first layout
// entered (rm 100, l 600), as the trial did it.
async function bendWithLayout(page, origin) {
  await page.goto(origin + '/index.html?program=bend');
  await firstBendLayout(page);
}
const BEND_START = ['many\r', 'd\r', '100\r', '600\r', '\r'];

async function storedRows(page) {
  await page.waitForFunction(() => !document.getElementById('stored').hidden, { timeout: TIMEOUT_MS });
  return page.$$eval('#stored tbody tr', (rows) => rows.map((r) => ({
    program: r.cells[0].textContent, name: r.cells[1].textContent, size: r.cells[3].textContent,
    download: r.querySelector('a').download
  })));
}

async function main(t) {
  const { server, origin } = await serve(SITE);
  const chromium = await launch();
  const downloads = await saveDownloads(chromium.browser);
  try {
    const page = await chromium.browser.newPage();
    await page.setViewport({ width: 1500, height: 1050 });
    const problems = [];
    const consoleTexts = [];
    page.on('pageerror', (e) => problems.push(e.message));
    page.on('console', (m) => {
      consoleTexts.push(m.text());
      if (m.type() === 'error') problems.push(m.text());
    });
    page.on('dialog', (d) => d.accept());

    // ---- A pasted session ----------------------------------------------------

    await t.test('a pasted session of 50 bend layouts: within 2 s, frames drawn, the native report', async (st) => {
      const keys = LAYOUT.repeat(50) + 'o\rk\r';
      const want = nativeReport('bend', [...BEND_START, keys]);
      await bendWithLayout(page, origin);
      const timing = await timedPaste(page, keys, want.length);
      st.diagnostic(`${keys.length} keys, ${want.length} B: ${timing.ms.toFixed(0)} ms, ${timing.frames} frames, ` +
                    `the longest ${timing.longest.toFixed(0)} ms`);
      const saved = await downloads.download(page, '#report-download');
      const text = await page.$eval('#report-text', (e) => e.textContent);
      assert.ok(timing.ms <= 2000, `the paste took ${timing.ms.toFixed(0)} ms of page time`);
      assert.ok(timing.longest <= 500, `no frame for ${timing.longest.toFixed(0)} ms (${timing.frames} frames)`);
      assert.ok(saved.bytes.equals(want), `page ${saved.bytes.length} bytes, native ${want.length}`);
      assert.equal(saved.name, 'c_many.txt');
      assert.ok(text === utf8OfCp852(want), 'the panel\'s text is not the report\'s');
      // The stored report and the drawing follow, of the whole report (the
      // drawing of the last layout).
      const kept = await page.waitForFunction((size) => Array.from(document.querySelectorAll('#stored tbody tr'))
        .some((r) => r.cells[1].textContent === 'c:many.txt' && r.cells[3].textContent === size + ' B'),
      { timeout: TIMEOUT_MS }, want.length).then(() => true, () => false);
      assert.ok(kept, 'the whole report is not stored');
      await drawingShown(page);
      const svg = await downloads.download(page, '#drawing-download');
      assert.match(svg.bytes.toString(), /układ 51 z 51/);
      assert.ok(svg.bytes.equals(nativeSvg(want, 'c:many.txt')), 'the drawing is not plot-report\'s');
    });

    // 4 KB of keys, as many as the key queue holds: about 300 layouts.
    const many = LAYOUT.repeat(Math.floor((4096 - 4) / LAYOUT.length)) + 'o\rk\r';
    const manyReport = nativeReport('bend', [...BEND_START, many]);

    await t.test('a pasted session of 4 KB: within 10 s, the native report', async (st) => {
      assert.ok(many.length <= 4096 && many.length > 4000, many.length + ' keys');
      await bendWithLayout(page, origin);
      const timing = await timedPaste(page, many, manyReport.length);
      st.diagnostic(`${many.length} keys, ${manyReport.length} B: ${timing.ms.toFixed(0)} ms, ` +
                    `${timing.frames} frames, the longest ${timing.longest.toFixed(0)} ms`);
      const saved = await downloads.download(page, '#report-download');
      assert.ok(timing.ms <= 10000, `the paste took ${timing.ms.toFixed(0)} ms of page time`);
      assert.ok(timing.longest <= 500, `no frame for ${timing.longest.toFixed(0)} ms (${timing.frames} frames)`);
      assert.ok(saved.bytes.equals(manyReport), `page ${saved.bytes.length} bytes, native ${manyReport.length}`);
    });

    await t.test('the break key in the middle of a pasted session ends the run at once', async (st) => {
      await bendWithLayout(page, origin);
      await paste(page, many);
      await page.waitForFunction(() => /, \d{6,} B\./.test(document.getElementById('report-info').textContent),
                                 { timeout: TIMEOUT_MS });
      const asked = await page.evaluate(() => performance.now());
      await page.keyboard.down('Control');
      await page.keyboard.press('c');
      await page.keyboard.up('Control');
      const status = await waitStatus(page, /zakończył się/);
      const after = await page.evaluate((t0) => performance.now() - t0, asked);
      st.diagnostic(`ended ${after.toFixed(0)} ms after the break key`);
      assert.match(status, /stanem 255\b/);
      assert.ok(after <= 1000, `the run ended ${after.toFixed(0)} ms after the break key`);
      // The sections closed before stay: the panel's report is the start of
      // the whole one, and it is stored as it is.
      const saved = await downloads.download(page, '#report-download');
      assert.ok(saved.bytes.length >= 100000 && saved.bytes.length < manyReport.length, saved.bytes.length + ' B');
      assert.ok(saved.bytes.equals(manyReport.subarray(0, saved.bytes.length)), 'not the start of the report');
      const kept = await page.waitForFunction((size) => Array.from(document.querySelectorAll('#stored tbody tr'))
        .some((r) => r.cells[3].textContent === size + ' B'), { timeout: TIMEOUT_MS }, saved.bytes.length)
        .then(() => true, () => false);
      assert.ok(kept, 'the report so far is not stored');
    });

    // The panel's text from pieces cut anywhere: a CR LF split between two
    // closes, a lone CR, letters of code page 852, a report begun anew
    // (from 0).  Handed to the panel as the glue hands them, in a page with
    // no run of its own.
    await t.test('the panel puts the report together from its pieces, wherever they are cut', async () => {
      await page.goto(origin + '/index.html');
      const got = await page.evaluate(() => {
        const run = { program: 'bend', started: new Date(0) };
        const bytes = (...b) => new Uint8Array(b);
        const texts = [];
        KtReport.begin(run);
        KtReport.closed(run, 'kawałki', bytes(0x61, 13), 0);
        KtReport.closed(run, 'kawałki', bytes(), 2);
        KtReport.closed(run, 'kawałki', bytes(10, 0x88, 13), 2);
        KtReport.closed(run, 'kawałki', bytes(0x62, 13, 10), 5);
        KtReport.quiet(run);
        texts.push(document.getElementById('report-text').textContent,
                   document.getElementById('report-info').textContent);
        KtReport.closed(run, 'kawałki', bytes(0x63, 13, 10), 0);
        KtReport.quiet(run);
        texts.push(document.getElementById('report-text').textContent,
                   document.getElementById('report-info').textContent);
        return texts;
      });
      assert.deepEqual(got, ['a\nł\rb\n', 'Raport kawałki, 8 B.', 'c\n', 'Raport kawałki, 3 B.']);
    });

    // ---- Names with Polish letters ------------------------------------------

    const names = [
      { prog: 'channel', typed: 'łuk', name: 'łuk', download: 'łuk', drawing: 'łuk.svg' },
      { prog: 'channel', typed: 'Łódź12', name: 'Łódź12', download: 'Łódź12', drawing: 'Łódź12.svg' },
      { prog: 'bend', typed: 'łuk', name: 'c:łuk.txt', download: 'c_łuk.txt', drawing: 'c_łuk.svg' },
      { prog: 'bend', typed: 'Łódź12', name: 'c:Łódź12.txt', download: 'c_Łódź12.txt', drawing: 'c_Łódź12.svg' },
    ];
    for (const c of names) {
      await t.test(`${c.prog}: the report name ${c.typed} in the panel, the downloads, the list and the drawing`, async () => {
        const rest = c.prog === 'channel' ? ['d\r', 'Jan\r', ...CHANNEL_DATA.split(/(?<=\r)/), 'o\r', '\r', 'k\r']
                                          : ['d\r', '100\r', '600\r', '\r', 'o\r', 'k\r'];
        const want = nativeReport(c.prog, [c.typed + '\r', ...rest]);
        await page.goto(origin + '/index.html?program=' + c.prog);
        await waitScreen(page, c.prog === 'channel' ? 'Podaj nazwe zbioru' : 'Nazwa zbioru wyników:');
        await page.keyboard.type(c.typed);
        await page.keyboard.press('Enter');
        await waitScreen(page, 'wybierz opcje');
        await paste(page, rest.join(''));
        await waitStatus(page, /stanem 0\b/);
        await drawingShown(page);
        const shown = await page.evaluate(() => ({
          info: document.getElementById('report-info').textContent,
          link: document.getElementById('report-download').download,
          linkText: document.getElementById('report-download').textContent,
          drawingInfo: document.getElementById('drawing-info').textContent,
          alt: document.getElementById('drawing').alt,
          drawingLink: document.getElementById('drawing-download').download
        }));
        const report = await downloads.download(page, '#report-download');
        const svg = await downloads.download(page, '#drawing-download');
        assert.equal(shown.info, `Raport ${c.name}, ${want.length} B.`);
        assert.equal(shown.link, c.download);
        assert.equal(shown.linkText, `Pobierz raport (${c.download})`);
        assert.equal(report.name, c.download);
        assert.ok(report.bytes.equals(want), 'the report\'s bytes');
        assert.equal(shown.drawingInfo, `Rysunek z raportu ${c.name}.`);
        assert.ok(shown.alt.endsWith(' z raportu ' + c.name), shown.alt);
        assert.equal(shown.drawingLink, c.drawing);
        assert.equal(svg.name, c.drawing);
        // The drawing's words are the page's language's (Polish), as
        // plot-report's follow LANG.
        assert.ok(svg.bytes.toString().includes('raport: ' + c.name), 'the title block names the report');
        assert.ok(svg.bytes.equals(nativeSvg(want, c.name)), 'the drawing is not plot-report\'s');
        const rows = await storedRows(page);
        assert.ok(rows.some((r) => r.program === c.prog && r.name === c.name && r.download === c.download),
                  JSON.stringify(rows));
      });
    }

    // ---- Reports that are no file -------------------------------------------

    await t.test('channel without a report name: the page says the report is not kept', async () => {
      await page.goto(origin + '/index.html?program=channel');
      await waitScreen(page, 'Podaj nazwe zbioru');
      const before = (await storedRows(page).catch(() => [])).length;
      await paste(page, '\r');
      await waitScreen(page, 'wybierz opcje');
      const info = await page.$eval('#report-info', (e) => e.textContent);
      assert.match(info, /^Bez nazwy zbioru raport idzie tylko na ekran programu/);
      assert.match(info, /nie jest zapisywany/);
      await paste(page, 'd\rJan\r' + CHANNEL_DATA + 'o\r');
      const rows = await waitScreen(page, 'Nacisnij  >>> ENTER <<<');
      assert.ok(rows.some((r) => r.includes('WYNIKI - koryto po regulacji')), rows.join('\n'));
      const after = await page.evaluate(() => ({
        info: document.getElementById('report-info').textContent,
        link: document.getElementById('report-download').hidden,
        rows: document.querySelectorAll('#stored tbody tr').length
      }));
      assert.equal(after.info, info);
      assert.equal(after.link, true);
      assert.equal(after.rows, before, 'something was stored');
    });

    await t.test('channel with the report /dev/tty: on the terminal, as natively, not in the console', async () => {
      const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'kt-tty-'));
      try {
        const script = path.join(dir, 'tty.keys');
        fs.writeFileSync(script, ['wait Podaj nazwe zbioru', 'keys /dev/tty\\r', 'wait wybierz opcje',
          'keys d\\rJan\\r' + CHANNEL_DATA.replace(/\r/g, '\\r') + 'o\\r',
          'wait Nacisnij  >>> ENTER <<<', 'shot results', ''].join('\n'));
        execFileSync(nativeProgram('native_screen'), [nativeProgram('channel'), script, dir]);
        const want = fs.readFileSync(path.join(dir, 'results.rows'), 'utf8').split('\n').slice(0, -1);
        consoleTexts.length = 0;
        await page.goto(origin + '/index.html?program=channel');
        await waitScreen(page, 'Podaj nazwe zbioru');
        await paste(page, '/dev/tty\r');
        await waitScreen(page, 'wybierz opcje');
        const info = await page.$eval('#report-info', (e) => e.textContent);
        await paste(page, 'd\rJan\r' + CHANNEL_DATA + 'o\r');
        const got = await waitScreen(page, 'Nacisnij  >>> ENTER <<<');
        assert.match(info, /^Raport \/dev\/tty idzie na ekran programu/);
        // The report's own lines on the screen where the native program has
        // them; its code page 852 letters are no UTF-8, which each terminal
        // shows in its own way: the rows are compared without them.
        const plain = (rows) => rows.map((r) => r.replace(/[^\x20-\x7e]/g, ' '));
        assert.ok(want.some((r) => r.includes('WYNIKI - koryto po regulacji')), want.join('\n'));
        assert.deepEqual(plain(got), plain(want));
        assert.deepEqual(consoleTexts.filter((m) => /WYNIKI|Qrd/.test(m)), [], 'the report went to the console');
      } finally {
        fs.rmSync(dir, { recursive: true, force: true });
      }
    });

    await t.test('no script error on the page', () => assert.deepEqual(problems, []));
  } finally {
    await chromium.close();
    server.close();
    downloads.remove();
  }
}

test('the report flow in chromium against the native programs', { timeout: 10 * 60 * 1000 }, async (t) => {
  await main(t);
});
