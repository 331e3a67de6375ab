// The students' page in the reader's language, in Debian's chromium: under
// an English browser no Polish outside the terminal and the glossary of the
// screens' words (which only the English page shows), the PL/EN switch
// changing the page at once and remembered on the next visit, the drawing
// made again by plot.js in the language switched to (plot-report's in each
// language, byte for byte), the browser's first language with a catalogue
// chosen, axe-core with no violation in either language, and nothing of the
// teacher's page loaded (the check of the words is words.js's, shared with
// the teacher's page's test).
//
//   node --test tests/web/browser/language.test.js
'use strict';
const { test } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('fs');
const path = require('path');
const { TOP, serve, launch, saveDownloads } = require('../../../bench/web/chromium');
const { execFileSync } = require('child_process');
const os = require('os');
const { SITE, nativeProgram, nativeEnv } = require('../paths.js');
const { TIMEOUT_MS, drawingShown, play, watchedPage } = require('./page.js');
const words = require('./words.js');

const AXE = fs.readFileSync(path.join(TOP, 'web/node_modules/axe-core/axe.min.js'), 'utf8');
// plot-report's SVG of the report's bytes, in lang.
function nativeSvg(bytes, name, lang) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'kt-language-'));
  try {
    fs.writeFileSync(path.join(dir, name), bytes);
    execFileSync(nativeProgram('plot-report'), [path.join(dir, name), '--format', 'svg', '-o', path.join(dir, 'out.svg')],
                 { env: nativeEnv(lang) });
    const pages = fs.readdirSync(dir).filter((f) => /^out(-\d+)?\.svg$/.test(f)).length;
    return fs.readFileSync(path.join(dir, pages > 1 ? `out-${pages}.svg` : 'out.svg'), 'utf8');
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

async function withPage(lang, languages, fn) {
  const { server, origin } = await serve(SITE);
  const chromium = await launch({ lang });
  try {
    const problems = [];
    const page = await watchedPage(chromium.browser, problems);
    page.on('dialog', (d) => d.accept());
    if (languages) {
      await page.evaluateOnNewDocument((list) => {
        Object.defineProperty(navigator, 'languages', { get: () => list });
        Object.defineProperty(navigator, 'language', { get: () => list[0] });
      }, languages);
    }
    await fn(page, origin);
    assert.deepEqual(problems, [], 'no error in the page');
  } finally {
    await chromium.close();
    server.close();
  }
}

// Every text the reader meets outside the terminal and the glossary (the
// terminal's textarea, its name for the keys, aside).
const OUTSIDE = '#terminal, #glossary, #screen-text, #screen-said';
const pageWords = (page) => words.pageWords(page, OUTSIDE);
const assertEnglish = (list) => words.assertEnglish(list, 'outside the terminal and the glossary');

async function axeViolations(page) {
  if (!(await page.evaluate(() => typeof window.axe === 'object'))) await page.evaluate(AXE);
  return page.evaluate(async () => {
    const r = await window.axe.run(document, { resultTypes: ['violations'] });
    return r.violations.map((v) => v.id + ': ' + v.nodes.map((n) => n.target.join(' ')).join(', '));
  });
}

const state = (page) => page.evaluate(() => ({
  lang: document.documentElement.lang,
  heading: document.getElementById('report-heading').textContent,
  glossary: !document.getElementById('glossary').hidden,
  chosen: document.getElementById('language').value
}));

test('an English browser gets the English page, with the glossary beside the terminal', { timeout: 120000 }, async () => {
  await withPage('en', null, async (page, origin) => {
    await page.goto(origin + '/index.html?program=channel');
    await page.waitForFunction(() => /running/.test(document.getElementById('status').textContent));
    assert.deepEqual(await state(page), { lang: 'en', heading: 'Report', glossary: true, chosen: 'en' });
    assertEnglish(await pageWords(page));
    const glossary = await page.$eval('#glossary', (g) => g.textContent);
    for (const word of ['dane glowne', 'obliczenia', 'koniec', 'Nacisnij Enter', 'Podaj nazwe zbioru'])
      assert.ok(glossary.includes(word), 'the glossary explains ' + word);
    // The terminal itself is the program's, in Polish.
    await page.waitForFunction(() => /KT-WOL/.test(document.getElementById('screen-text').textContent));
    assert.deepEqual(await axeViolations(page), [], 'axe-core on the English page');
    // Its catalogues are its own: nothing of the teacher's page is loaded.
    const loaded = await page.evaluate(() => performance.getEntriesByType('resource').map((e) => e.name));
    assert.ok(loaded.some((u) => u.endsWith('/catalogues.js')), loaded.join('\n'));
    const teachers = loaded.filter((u) => /\/(teacher\w*|class|check|locked|kit\w*)\.js$/.test(u));
    assert.deepEqual(teachers, [], 'the students\' page loads nothing of the teacher\'s');
  });
});

test('the switch changes the language at once and is remembered', { timeout: 120000 }, async () => {
  await withPage('en', null, async (page, origin) => {
    await page.goto(origin + '/index.html');
    await page.select('#language', 'pl');
    assert.deepEqual(await state(page), { lang: 'pl', heading: 'Raport', glossary: false, chosen: 'pl' });
    assert.equal(await page.$eval('#status', (s) => s.textContent),
                 'Wybierz program: channel (koryto) albo bend (łuk).');
    assert.deepEqual(await axeViolations(page), [], 'axe-core on the Polish page');
    assert.ok((await pageWords(page)).some((w) => words.POLISH_LETTERS.test(w) && words.POLISH_WORDS.test(w)),
              'the Polish page is Polish, as the English checks would see it');
    await page.reload();
    assert.deepEqual(await state(page), { lang: 'pl', heading: 'Raport', glossary: false, chosen: 'pl' },
                     'the choice kept for the next visit');
    // By keyboard: the switch is reached with Tab and changed with the arrows.
    await page.focus('#language');
    await page.keyboard.press('ArrowDown');
    await page.waitForFunction(() => document.documentElement.lang === 'en');
    assert.deepEqual(await state(page), { lang: 'en', heading: 'Report', glossary: true, chosen: 'en' });
    assertEnglish(await pageWords(page));
  });
});

test('the drawing is made again in the language switched to, as plot-report draws it in each', { timeout: 180000 },
     async () => {
  await withPage('pl', null, async (page, origin) => {
    const downloads = await saveDownloads(page.browser());
    try {
      await play(page, origin, 'channel', () => {});
      await drawingShown(page);
      const report = await downloads.download(page, '#report-download');
      const polish = await downloads.download(page, '#drawing-download');
      const before = await page.$eval('#drawing', (img) => img.src);
      await page.select('#language', 'en');
      await page.waitForFunction((src) => document.getElementById('drawing').src !== src, { timeout: TIMEOUT_MS },
                                 before);
      await drawingShown(page);
      const english = await downloads.download(page, '#drawing-download');
      assert.equal(polish.name, english.name);
      assert.equal(polish.bytes.toString(), nativeSvg(report.bytes, report.name, 'pl'), 'the Polish drawing');
      assert.equal(english.bytes.toString(), nativeSvg(report.bytes, report.name, 'en'), 'the English drawing');
      assert.match(polish.bytes.toString(), /raport: /);
      assert.match(english.bytes.toString(), /report: /);
    } finally {
      downloads.remove();
    }
  });
});

test('the browser\'s first language with a catalogue is chosen, else English', { timeout: 120000 }, async () => {
  const cases = [
    { languages: ['de-DE', 'pl-PL', 'en'], lang: 'pl' },
    { languages: ['en-GB', 'pl'], lang: 'en' },
    { languages: ['de', 'fr'], lang: 'en' },
    { languages: ['PL'], lang: 'pl' }
  ];
  for (const c of cases) {
    await withPage('en', c.languages, async (page, origin) => {
      await page.goto(origin + '/index.html');
      assert.equal((await state(page)).lang, c.lang, c.languages.join(','));
    });
  }
});
