// The students' page in the reader's language, in Debian's chromium: under
// an English browser no Polish outside the terminal and the glossary of the
// screens' words (which only the English page shows), the PL/EN switch
// changing the page at once and remembered on the next visit, the browser's
// first language with a catalogue chosen, and axe-core with no violation
// in either language.
//
//   node --test tests/web/browser/language.test.js
'use strict';
const { test } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('fs');
const path = require('path');
const { TOP, serve, launch } = require('../../../bench/web/chromium');
const { SITE } = require('../paths.js');

const AXE = fs.readFileSync(path.join(TOP, 'web/node_modules/axe-core/axe.min.js'), 'utf8');
const POLISH_LETTERS = /[ąćęłńóśźżĄĆĘŁŃÓŚŹŻ]/;
// Polish words of the page without a Polish letter, which the letters alone
// would miss.
const POLISH_WORDS = /\b(Raport|Pobierz|Rysunek|Zapisane|Wybierz|albo|koryto|Nazwa|Rozmiar|Jeszcze|Terminal ma|Dla|Ekran|Klawisze|Program \w+ dziala)\b/;

async function withPage(lang, languages, fn) {
  const { server, origin } = await serve(SITE);
  const chromium = await launch({ lang });
  try {
    const page = await chromium.browser.newPage();
    await page.setViewport({ width: 1500, height: 1050 });
    const problems = [];
    page.on('pageerror', (e) => problems.push(e.message));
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

// Every text the reader meets outside the terminal and the glossary: the
// visible text, the title, and the names and descriptions of elements.
function pageWords(page) {
  return page.evaluate(() => {
    const skip = (el) => el.closest('#terminal, #glossary, #screen-text, #screen-said');
    const words = [document.title];
    const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
    for (let n = walker.nextNode(); n; n = walker.nextNode()) {
      const el = n.parentElement;
      if (skip(el) || el.closest('script, style, [hidden]')) continue;
      if (n.textContent.trim()) words.push(n.textContent.trim());
    }
    for (const el of document.querySelectorAll('[aria-label], [alt], [title]')) {
      if (el.closest('#terminal, #glossary') && el.tagName !== 'TEXTAREA') continue;
      for (const a of ['aria-label', 'alt', 'title']) if (el.getAttribute(a)) words.push(el.getAttribute(a));
    }
    return words;
  });
}

function assertEnglish(words) {
  const polish = words.filter((w) => POLISH_LETTERS.test(w) || POLISH_WORDS.test(w));
  assert.deepEqual(polish, [], 'no Polish outside the terminal and the glossary');
}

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
    assert.ok((await pageWords(page)).some((w) => POLISH_LETTERS.test(w) && POLISH_WORDS.test(w)),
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
