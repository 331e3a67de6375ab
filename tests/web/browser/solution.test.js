// The panel "Rozwiązanie" in chromium, for the worked example's sessions.
// They are channel.keys and bend.keys (channel Q = 350 to ALFAd = 0.9, bend
// rm = 100, l = 600); the panel shows every step of the computation (the data, each
// intermediate quantity with its typeset formula, each Newton step with its
// relative change, each result; the bend's zones, plots and parts), is
// reached by its skip link and Tab, and holds the text of the PDF that
// plot-report --solution writes of the same report (pdftotext), word for
// word.  Printing shows the panel alone.
//
//   node --test tests/web/browser/solution.test.js
'use strict';
const { test } = require('node:test');
const assert = require('node:assert/strict');
const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { serve, launch, saveDownloads } = require('../../../bench/web/chromium');
const { SITE, nativeProgram } = require('../paths.js');
const { TIMEOUT_MS, sleep, play, paste, firstBendLayout, waitScreen, waitStatus, watchedPage } = require('./page.js');

const CHANNEL_DATA = (Q) => Q + '\r0.3\r1.2\r80\r3\r2\r2\r0.5\r0.8\r0.9\r';
const LAYOUT = 'o\rd\r100\r600\r\r';  // the parts of a layout, and the next layout

// The text of the PDF plot-report --solution writes of the report bytes,
// the report under its name on the page (its title names it), in the
// language of lang (LANG: Polish as the Polish page, C English).
function pdfText(bytes, name, lang = 'pl_PL.UTF-8') {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'kt-solution-'));
  try {
    const report = path.join(dir, name);
    fs.writeFileSync(report, bytes);
    const env = { ...process.env, LANG: lang };
    for (const v of ['LC_ALL', 'LC_MESSAGES', 'LANGUAGE']) delete env[v];
    execFileSync(nativeProgram('plot-report'), ['--solution', report, '-o', path.join(dir, 'out.pdf')], { env });
    return execFileSync('pdftotext', ['-raw', path.join(dir, 'out.pdf'), '-']).toString('utf8');
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

const squeezed = (text) => text.replace(/\s+/g, '');

// The panel once the run has ended, scrolled into view (it works out its
// solution only there) and up to date (not aria-busy): its text (the plots' labels with it, its buttons
// not), its designs' headings and their parts', the value lines of its
// quantities, the rows of its tables, how many typeset formulas and plots it
// holds.
async function panel(page, last) {
  await page.$eval('#solution-panel', (p) => p.scrollIntoView());
  await page.waitForFunction((t) => {
    const s = document.getElementById('solution');
    return !s.hidden && s.getAttribute('aria-busy') !== 'true' && s.textContent.includes(t) &&
           s.querySelector('.formula > svg') !== null;
  }, { timeout: TIMEOUT_MS }, last);
  return page.$eval('#solution', (s) => ({
    text: (() => {
      const copy = s.cloneNode(true);
      copy.querySelectorAll('.design-buttons').forEach((b) => b.remove());
      return copy.textContent;
    })(),
    name: /(?:z raportu|of the report) (.*)\.$/.exec(document.getElementById('solution-info').textContent)[1],
    headings: Array.from(s.querySelectorAll('h3'), (h) => h.textContent),
    parts: Array.from(s.querySelectorAll('h4'), (h) => h.textContent),
    values: Array.from(s.querySelectorAll('.quantity .value'), (v) => v.textContent),
    formulas: Array.from(s.querySelectorAll('.formula > svg[role="img"]'),
                         (f) => ({ label: f.getAttribute('aria-label'), glyphs: f.querySelectorAll('use').length })),
    tables: Array.from(s.querySelectorAll('table'), (t) => Array.from(t.tBodies[0].rows, (r) =>
      Array.from(r.cells, (c) => c.textContent)))
  }));
}

// Each quantity's value line begins with its symbol.
function symbols(values) {
  return values.map((v) => v.slice(0, v.indexOf(' =')));
}

async function main(t) {
  const { server, origin } = await serve(SITE);
  const chromium = await launch();
  const downloads = await saveDownloads(chromium.browser);
  try {
    const problems = [];
    const page = await watchedPage(chromium.browser, problems);
    page.on('console', (m) => { if (m.type() === 'error') problems.push(m.text()); });

    await t.test('channel: the data, every intermediate, every Newton step, every result; the PDF\'s text', async () => {
      await play(page, origin, 'channel', async () => {});
      const p = await panel(page, 'Sprawdzenie: Qr');
      assert.deepEqual(p.headings, ['Projekt 1 (dane z wiersza 1 raportu)']);
      assert.deepEqual(p.parts, ['Dane', 'Wielkości pośrednie', 'Iteracja Newtona na szerokość B', 'Wyniki']);
      const shown = symbols(p.values);
      for (const q of ['Q', 'I', 'v1', 'b01', 'H1', 'm', 'd1', 'Akl', 'ALFAd', 'ALFAr', 'm1', 'p', 'Bp',
                       'd', 'Km1', 'v01', 'u0', 'Gr', 'Sa', 'B²H', 'c1', 'c2', 'c3', 'c4', 'c5', 'c6', 'c7',
                       'B', 'H', 'b0', 'Hn', 'v', 'v0', 'n', 'Qr', 'Qr1', 'Qrd', 'Qrd1'])
        assert.ok(shown.includes(q), q + ' is not shown: ' + shown.join(' '));
      // Every step from the assumed width 60 m, numbered on, each from the
      // last; the last the first within 0.01.
      const steps = p.tables[0];
      assert.ok(steps.length >= 3, steps.length + ' steps');
      steps.forEach((row, k) => assert.equal(row[0], String(k + 1)));
      assert.equal(steps[0][1], '60.0000');
      const delta = (row) => Number(row[5].replace('·10⁻', 'e-'));
      assert.ok(steps.slice(0, -1).every((r) => delta(r) > 0.01), 'a step before the last within 0.01');
      assert.ok(delta(steps[steps.length - 1]) <= 0.01);
      assert.match(p.text, new RegExp('W kroku ' + steps.length + ' δ = '));
      // A typeset formula beside every computed quantity, each drawn with
      // its glyphs and read aloud by its text.
      assert.ok(p.formulas.length >= 30, p.formulas.length + ' formulas');
      assert.ok(p.formulas.every((f) => f.glyphs > 0 && f.label), JSON.stringify(p.formulas.slice(0, 3)));
      const report = await downloads.download(page, '#report-download');
      assert.ok(squeezed(p.text) === squeezed(pdfText(report.bytes, p.name)),
                'the panel\'s text is not the PDF\'s');
    });

    await t.test('bend: the largest angle, the three zones, the plan, fi and R along S, the parts; the PDF\'s text', async () => {
      await play(page, origin, 'bend', async () => {});
      const p = await panel(page, 'Punkty końcowe części');
      assert.deepEqual(p.headings, ['Projekt 1 (dane z wiersza 1 raportu)']);
      assert.deepEqual(p.parts.slice(0, 3), ['Dane', 'Największy kąt odchylenia', 'Strefy i ich kroki kąta']);
      for (const h of ['Plan zakola', 'Kąt fi i promień R wzdłuż łuku S (punkty części zaznaczone)',
                       'Sumy współrzędnych jednej części każdej strefy'])
        assert.ok(p.parts.includes(h) || p.text.includes(h), h);
      for (const q of ['rm', 'l', 'fm', 'sm', 'Δfi1', 'Δfi2', 'Δfi3', 'eps'])
        assert.ok(symbols(p.values).includes(q), q);
      for (const zone of ['Strefa 1:', 'Strefa 2:', 'Strefa 3:', 'Część zamykająca:',
                          'strefa 1', 'strefa 2', 'strefa 3', 'część zamykająca'])
        assert.ok(p.text.includes(zone), zone);
      // One part of each zone with its sums, and every part's end point.
      assert.equal((p.text.match(/Σ \(R\(i−1\) − R\(i\)\) · cos θi/g) || []).length, 4);
      const parts = p.tables[p.tables.length - 1];
      assert.ok(parts.length >= 20, parts.length + ' parts');
      const plots = await page.$$eval('#solution figure.plot svg', (s) => s.length);
      assert.ok(plots >= 2, plots + ' plots');
      const report = await downloads.download(page, '#report-download');
      assert.ok(squeezed(p.text) === squeezed(pdfText(report.bytes, p.name)),
                'the panel\'s text is not the PDF\'s');
    });

    await t.test('the panel by keyboard: its skip link, its heading, Tab into its content', async () => {
      // The page's first stop, the skip link to the report, then this one.
      await page.focus('.skip a[href="#report-panel"]');
      await page.keyboard.press('Tab');
      const link = await page.evaluate(() => document.activeElement.getAttribute('href'));
      assert.equal(link, '#solution-panel');
      await page.keyboard.press('Enter');
      assert.equal(await page.evaluate(() => document.activeElement.id), 'solution-panel');
      assert.equal(await page.$eval('#solution-panel', (s) =>
        document.getElementById(s.getAttribute('aria-labelledby')).textContent), 'Rozwiązanie');
      // From the panel, Tab reaches the print button and then the solution.
      await page.keyboard.press('Tab');
      assert.equal(await page.evaluate(() => document.activeElement.id), 'solution-print');
      await page.keyboard.press('Tab');
      assert.equal(await page.evaluate(() => document.activeElement.id), 'solution');
    });

    await t.test('printed: the panel alone', async () => {
      await page.evaluate(() => document.body.classList.add('print-solution'));
      await page.emulateMediaType('print');
      const seen = await page.evaluate(() => ['terminal-panel', 'report-panel', 'drawing-panel', 'stored-panel',
                                              'solution-info', 'solution'].map((id) =>
        getComputedStyle(document.getElementById(id)).display !== 'none' &&
        !document.getElementById(id).closest('[hidden]')));
      assert.deepEqual(seen, [false, false, false, false, false, true]);
      const height = await page.$eval('#solution', (s) => getComputedStyle(s).maxHeight);
      assert.equal(height, 'none');
      await page.emulateMediaType(null);
      await page.evaluate(() => document.body.classList.remove('print-solution'));
    });

    await t.test('two designs of one session: each in its own section, the latest worked out, the first by its button; the PDF\'s text', async () => {
      await page.goto(origin + '/index.html?program=channel');
      await waitScreen(page, 'Podaj nazwe zbioru');
      await paste(page, 'wyn2\r');
      await waitScreen(page, 'wybierz opcje');
      for (const Q of [350, 300]) {
        await paste(page, 'd\rJan\r' + CHANNEL_DATA(Q) + 'o\r');
        await waitScreen(page, 'Nacisnij  >>> ENTER <<<');
        await paste(page, '\r');
        await waitScreen(page, 'wybierz opcje');
      }
      await paste(page, 'k\r');
      const first = await panel(page, 'Projekt 2 (dane z wiersza 20 raportu)');
      assert.deepEqual(first.headings, ['Projekt 1 (dane z wiersza 1 raportu)', 'Projekt 2 (dane z wiersza 20 raportu)']);
      // The latest worked out, the first by its heading alone.
      const sections = await page.$$eval('#solution section.design', (all) => all.map((d) => ({
        design: d.getAttribute('data-design'), labelled: d.getAttribute('aria-labelledby'), heading: d.querySelector('h3').id,
        quantities: d.querySelectorAll('.quantity').length,
        buttons: Array.from(d.querySelectorAll('.design-buttons button'), (b) => b.textContent)
      })));
      assert.deepEqual(sections.map((d) => [d.design, d.labelled, d.heading, d.buttons]), [
        ['1', 'solution-design-1', 'solution-design-1', ['Pokaż ten projekt', 'Drukuj ten projekt']],
        ['2', 'solution-design-2', 'solution-design-2', ['Drukuj ten projekt']]]);
      assert.equal(sections[0].quantities, 0);
      assert.ok(sections[1].quantities > 30, sections[1].quantities + ' quantities');
      assert.match(first.text, /Q = 300\.00 m³\/s/);
      await page.click('#solution section[data-design="1"] .design-open');
      const both = await panel(page, 'Q = 350.00 m³/s');
      assert.equal(both.tables.length, 2);
      assert.deepEqual(both.parts.filter((h) => h === 'Wyniki'), ['Wyniki', 'Wyniki']);
      const report = await downloads.download(page, '#report-download');
      const pdf = pdfText(report.bytes, both.name);
      assert.match(pdf, /Projekt 2 \(dane z wiersza 20 raportu\)/);
      assert.ok(squeezed(both.text) === squeezed(pdf), 'the panel\'s text is not the PDF\'s');
      // A design printed alone: its section, not the other.
      await page.evaluate(() => { window.print = () => {}; });
      await page.click('#solution section[data-design="1"] .design-print');
      await page.emulateMediaType('print');
      const printed = await page.$$eval('#solution section.design', (all) => all.map((d) => getComputedStyle(d).display !== 'none'));
      assert.deepEqual(printed, [true, false]);
      await page.emulateMediaType(null);
      await page.evaluate(() => window.dispatchEvent(new Event('afterprint')));
    });

    await t.test('a pasted session of 51 bend layouts: no solution worked out during the paste, the last layout\'s after it', async () => {
      await page.goto(origin + '/index.html?program=bend');
      await page.evaluate(() => {
        const real = window.solutionOfReport;
        window.ktSolved = [];
        window.solutionOfReport = function () {
          window.ktSolved.push({ at: performance.now(), design: arguments[3] });
          return real.apply(this, arguments);
        };
      });
      await page.$eval('#solution-panel', (p) => p.scrollIntoView());
      await firstBendLayout(page);
      await sleep(700);  // what the first layout asks worked out before the paste
      // The paste from here on; the time its run ends, seen at each frame.
      await page.evaluate(() => {
        window.ktSolved.length = 0;
        window.ktEnded = new Promise((resolve) => {
          const frame = () => {
            if (/zakończył się/.test(document.getElementById('status').textContent)) resolve(performance.now());
            else requestAnimationFrame(frame);
          };
          requestAnimationFrame(frame);
        });
      });
      const pasted = await page.evaluate(() => performance.now());
      await paste(page, LAYOUT.repeat(50) + 'o\rk\r');
      const ended = await page.evaluate(() => window.ktEnded);
      const p = await panel(page, 'Projekt 51 (dane z wiersza');
      const solved = await page.evaluate(() => window.ktSolved);
      assert.equal(p.headings.length, 51);
      assert.match(p.headings[50], /^Projekt 51 \(dane z wiersza \d+ raportu\)$/);
      assert.deepEqual(solved.map((c) => c.design), [51], JSON.stringify(solved));
      assert.ok(solved[0].at >= ended, `worked out ${(ended - solved[0].at).toFixed(0)} ms before the run ended ` +
                `(${(ended - pasted).toFixed(0)} ms after the paste)`);
      const worked = await page.$$eval('#solution section.design', (all) => all.map((d) => d.querySelectorAll('.quantity').length > 0));
      assert.deepEqual(worked.map((w, k) => w ? k + 1 : 0).filter((k) => k), [51]);
    });

    await t.test('no script error on the page', () => assert.deepEqual(problems, []));
  } finally {
    await chromium.close();
    server.close();
    downloads.remove();
  }
}

test('the worked solution\'s panel in chromium against plot-report --solution', { timeout: 5 * 60 * 1000 },
     async (t) => { await main(t); });

// The panel in the page's language: an English browser's page shows the
// solution in English (the PDF's words under LANG=C), and the switch to
// Polish works it out again in Polish.
test('the panel in the page\'s language', { timeout: 3 * 60 * 1000 }, async () => {
  const { server, origin } = await serve(SITE);
  const chromium = await launch({ lang: 'en' });
  const downloads = await saveDownloads(chromium.browser);
  try {
    const problems = [];
    const page = await watchedPage(chromium.browser, problems);
    await page.goto(origin + '/index.html?program=channel');
    await waitScreen(page, 'Podaj nazwe zbioru');
    await paste(page, 'wyn1\r');
    await waitScreen(page, 'wybierz opcje');
    await paste(page, 'd\rJan\r' + CHANNEL_DATA(350) + 'o\r');
    await waitScreen(page, 'Nacisnij  >>> ENTER <<<');
    await paste(page, '\r');
    await waitScreen(page, 'wybierz opcje');
    await paste(page, 'k\r');
    await waitStatus(page, /ended with status/);
    const en = await panel(page, 'Check: Qr');
    assert.equal(await page.$eval('#solution-heading', (h) => h.textContent), 'Solution');
    assert.deepEqual(en.headings, ['Design 1 (data from line 1 of the report)']);
    assert.deepEqual(en.parts, ['Data', 'Intermediate quantities', 'Newton\'s iteration for the width B', 'Results']);
    assert.match(en.text, /the program's defaults are taken, m1 = 1, p = 0\.033, Bp = 60 m\./);
    assert.doesNotMatch(en.text, /[ąćęłńóśźżĄĆĘŁŃÓŚŹŻ]/);
    const buttons = await page.$$eval('#solution .design-buttons button', (b) => b.map((x) => x.textContent));
    assert.deepEqual(buttons, ['Print this design']);
    const report = await downloads.download(page, '#report-download');
    assert.ok(squeezed(en.text) === squeezed(pdfText(report.bytes, en.name, 'C')), 'the panel\'s text is not the PDF\'s');
    await page.evaluate(() => KtLanguage.switchTo('pl'));
    const pl = await panel(page, 'Sprawdzenie: Qr');
    assert.deepEqual(pl.headings, ['Projekt 1 (dane z wiersza 1 raportu)']);
    assert.match(pl.text, /przyjęto wartości domyślne programu m1 = 1, p = 0,033, Bp = 60 m\./);
    assert.ok(squeezed(pl.text) === squeezed(pdfText(report.bytes, pl.name)), 'the panel\'s text is not the PDF\'s');
    assert.deepEqual(problems, []);
  } finally {
    await chromium.close();
    server.close();
    downloads.remove();
  }
});
