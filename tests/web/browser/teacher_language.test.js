// The teacher's page in the reader's language, in Debian's chromium: under
// an English browser no Polish on the page (its handouts and key pages
// aside, which are the class's), a verdict's detail from the kit (kit.js in
// its worker, handed the page's catalogue) as class-kit gives it in the
// page's language, in Polish and in English, the handouts Polish unless
// chosen English, the files it gives (the verdicts' CSV, the roster, the
// key's tables and reports) the same in both, and the PL/EN switch
// changing the page and the kit's words at once and remembered on the next
// visit.
//
//   node --test tests/web/browser/teacher_language.test.js
'use strict';
const { test } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { serve, launch, saveDownloads } = require('../../../bench/web/chromium');
const { SITE } = require('../paths.js');
const { watchedPage } = require('./page.js');
const { TIMEOUT_MS, BASE, classKit } = require('./teacher_page.js');
const words = require('./words.js');
const fflate = require(path.join(__dirname, '../../../web/node_modules/fflate'));

// Names with no Polish letter, so that the English page shows none.
const NAMES = ['Smith Anne', 'Brown John', 'Green Mary'];
// The printed pages are the class's (the handouts quote the programs'
// Polish prompts as they print them): the check of the page's words leaves
// them out.
const PRINTED = '.handout, .key-page';

// The class made by the command and reports handed in: Anne's own report,
// and hers with a datum changed (data-differ).
function handIns(dir) {
  fs.writeFileSync(path.join(dir, 'base.csv'), BASE);
  fs.writeFileSync(path.join(dir, 'names.txt'), NAMES.join('\n') + '\n');
  const varied = classKit(['vary', 'base.csv', '--students', 'names.txt', '--spread', '0.2', '--seed', '3'], dir, 'en');
  assert.equal(varied.status, 0, varied.stderr);
  fs.writeFileSync(path.join(dir, 'class.csv'), varied.stdout);
  const made = classKit(['make', 'class.csv', '-o', 'key'], dir, 'en');
  assert.equal(made.status, 0, made.stderr);
  const reports = path.join(dir, 'key', 'reports');
  const own = fs.readdirSync(reports).find((f) => /^01-.*-channel\.txt$/.test(f));
  const text = fs.readFileSync(path.join(reports, own)).toString('latin1');
  fs.mkdirSync(path.join(dir, 'in'));
  fs.writeFileSync(path.join(dir, 'in', 'anne.txt'), Buffer.from(text, 'latin1'));
  fs.writeFileSync(path.join(dir, 'in', 'anne-q.txt'), Buffer.from(text.replace(/(Q  = +)\d+/, '$1460'), 'latin1'));
  return ['anne.txt', 'anne-q.txt'].map((n) => path.join(dir, 'in', n));
}

// class-kit check's table of the reports, in lang (the details in that
// language): { file: [verdict, details] }, and its CSV (the details in
// English, as in every language).
function nativeVerdicts(dir, files, lang) {
  const out = path.join(dir, 'verdicts-' + lang + '.csv');
  const r = classKit(['check', '../class.csv', ...files.map((f) => path.basename(f)), '--csv', out],
                     path.join(dir, 'in'), lang);
  const rows = {};
  // Its columns: report, student, program, verdict, sender, details.
  for (const line of r.stdout.toString().trim().split('\n').slice(1)) {
    const cells = line.split(/ {2,}/);
    rows[cells[0]] = [cells[3], cells.slice(5).join('  ')];
  }
  return { rows, csv: fs.readFileSync(out, 'utf8') };
}

async function withTeacher(lang, fn) {
  const { server, origin } = await serve(SITE);
  const chromium = await launch({ lang });
  const downloads = await saveDownloads(chromium.browser);
  try {
    const problems = [];
    const page = await watchedPage(chromium.browser, problems);
    page.on('dialog', (d) => d.accept());
    await fn(page, origin, downloads);
    assert.deepEqual(problems, [], 'no error in the page');
  } finally {
    downloads.remove();
    await chromium.close();
    server.close();
  }
}

// The class file opened and the reports checked on the page.
async function classChecked(page, dir, files) {
  await page.waitForFunction(() => document.querySelector('#base-fields input'), { timeout: TIMEOUT_MS });
  await (await page.$('#class-file')).uploadFile(path.join(dir, 'class.csv'));
  await page.waitForFunction(() => !document.getElementById('class-view').hidden &&
                             document.querySelectorAll('.handout svg').length === 3, { timeout: TIMEOUT_MS });
  await (await page.$('#report-files')).uploadFile(...files);
  // The check done: its rows, its downloads and its count said.
  await page.waitForFunction(() => document.querySelectorAll('#verdicts tbody tr').length === 2 &&
                             !document.getElementById('verdicts-download').hidden &&
                             /^(Reports checked|Sprawdzone raporty): 2;/.test(document.getElementById('check-status').textContent),
                             { timeout: TIMEOUT_MS });
}

// A link's file, the link clicked in the middle of the window, with the
// kit's line at the window's foot (#work-status) gone.
async function download(page, downloads, selector) {
  await page.waitForFunction(() => document.getElementById('work-status').hidden, { timeout: TIMEOUT_MS });
  await page.$eval(selector, (a) => a.scrollIntoView({ block: 'center' }));
  return downloads.download(page, selector);
}

// The verdicts on the page: { file: { word, shown, details } }.
function pageVerdicts(page) {
  return page.$$eval('#verdicts tbody tr', (rows) => Object.fromEntries(rows.map((r) => [r.cells[0].textContent, {
    word: r.cells[3].dataset.verdict, shown: r.cells[3].textContent, details: r.cells[4].textContent
  }])));
}

const headings = (page) => page.evaluate(() => ({
  lang: document.documentElement.lang,
  chosen: document.getElementById('language').value,
  heading: document.getElementById('check-heading').textContent
}));

test('the teacher\'s page in English and in Polish: its words, and the kit\'s details in the page\'s language',
     { timeout: 5 * 60 * 1000 }, async (t) => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'kt-teacher-language-'));
  try {
    const files = handIns(dir);
    const native = { en: nativeVerdicts(dir, files, 'en'), pl: nativeVerdicts(dir, files, 'pl') };
    assert.equal(native.en.rows['anne-q.txt'][0], 'data-differ');
    assert.equal(native.en.csv, native.pl.csv, 'class-kit\'s CSV is the same in both languages');
    const seen = {};
    for (const lang of ['en', 'pl']) {
      await withTeacher(lang, async (page, origin, downloads) => {
        await page.goto(origin + '/teacher.html');
        await classChecked(page, dir, files);
        const verdicts = await pageVerdicts(page);
        const shownWords = await words.pageWords(page, PRINTED);
        const csv = (await download(page, downloads, '#verdicts-download')).bytes.toString();
        const roster = (await download(page, downloads, '#roster-download')).bytes.toString();
        const zip = fflate.unzipSync((await download(page, downloads, '#zip-download')).bytes);
        seen[lang] = { verdicts, shownWords, csv, roster, zip, headings: await headings(page) };
        // The handouts: Polish unless chosen, whatever the page's language.
        const handouts = () => page.$eval('#handouts', (e) => e.textContent);
        seen[lang].handouts = [await handouts()];
        if (lang === 'en') {
          await page.select('#handout-language', 'en');
          await page.waitForFunction(() => /Run channel/.test(document.getElementById('handouts').textContent),
                                     { timeout: TIMEOUT_MS });
          seen[lang].handouts.push(await handouts());
        }
      });
    }
    await t.test('an English browser gets the English page: no Polish but on the printed pages', () => {
      assert.deepEqual(seen.en.headings, { lang: 'en', chosen: 'en', heading: 'Check of the reports handed in' });
      words.assertEnglish(seen.en.shownWords, 'on the teacher\'s page outside the handouts and the key');
      assert.equal(seen.en.verdicts['anne-q.txt'].shown, 'other data');
    });
    await t.test('a Polish browser gets the Polish page, as it was', () => {
      assert.deepEqual(seen.pl.headings, { lang: 'pl', chosen: 'pl', heading: 'Sprawdzanie oddanych raportów' });
      assert.equal(seen.pl.verdicts['anne-q.txt'].shown, 'inne dane');
      assert.equal(seen.pl.verdicts['anne.txt'].shown, 'zgodny');
      assert.ok(seen.pl.shownWords.filter(words.isPolish).length > 20, 'the Polish page is Polish');
    });
    await t.test('the handouts are Polish unless chosen English, on either page', () => {
      for (const lang of ['en', 'pl']) assert.match(seen[lang].handouts[0], /Uruchom: channel/, lang);
      assert.match(seen.en.handouts[1], /Run channel;/);
      assert.doesNotMatch(seen.en.handouts[1], /Uruchom/);
      // The programs' own words stay quoted as their screens show them.
      assert.match(seen.en.handouts[1], /Podaj nazwe zbioru/);
    });
    await t.test('the files are the same in both languages: the verdicts, the roster, the key', () => {
      assert.equal(seen.en.csv, seen.pl.csv);
      assert.equal(seen.en.csv, native.en.csv, 'the page\'s CSV is class-kit\'s');
      assert.equal(seen.en.roster, seen.pl.roster);
      assert.match(seen.en.roster, /^student,/);
      // The drawings' and the worked solutions' words follow the language,
      // as class-kit make's follow LANG; every other file of the key is the
      // same.
      assert.deepEqual(Object.keys(seen.en.zip).sort(), Object.keys(seen.pl.zip).sort());
      const solutions = Object.keys(seen.en.zip).filter((n) => n.endsWith('-solution.html'));
      assert.ok(solutions.length > 0);
      for (const name of solutions) {
        assert.match(Buffer.from(seen.en.zip[name]).toString(), /Design 1 \(data from line/, name);
        assert.match(Buffer.from(seen.pl.zip[name]).toString(), /Projekt 1 \(dane z wiersza/, name);
      }
      const files = Object.keys(seen.en.zip).filter((n) => !n.endsWith('.svg') && !n.endsWith('-solution.html'));
      assert.ok(files.some((n) => n.endsWith('.csv')) && files.some((n) => n.endsWith('.txt')), files.join(' '));
      for (const name of files) assert.ok(Buffer.from(seen.en.zip[name]).equals(Buffer.from(seen.pl.zip[name])), name);
    });
    await t.test('each verdict\'s detail is class-kit\'s in the page\'s language; the CSV\'s words stay', () => {
      for (const lang of ['en', 'pl']) {
        for (const file of ['anne.txt', 'anne-q.txt']) {
          assert.equal(seen[lang].verdicts[file].word, native[lang].rows[file][0], lang + ' ' + file);
          assert.equal(seen[lang].verdicts[file].details, native[lang].rows[file][1], lang + ' ' + file);
        }
        assert.match(seen[lang].csv, /^report,student,program,verdict,details/);
        assert.match(seen[lang].csv, /,data-differ,/);
      }
      assert.notEqual(seen.en.verdicts['anne-q.txt'].details, '');
    });
    await t.test('the data-differ detail is Polish on the Polish page, English on the English one', () => {
      const pl = seen.pl.verdicts['anne-q.txt'].details, en = seen.en.verdicts['anne-q.txt'].details;
      assert.match(pl, /^wiersz \d+, Q: w zadaniu [\d.]+, w raporcie 460\.\d+; /);
      assert.match(en, /^line \d+, Q: assignment [\d.]+, report 460\.\d+; /);
      assert.ok(!words.isPolish(en), en);
    });
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
});

test('the switch on the teacher\'s page changes the page and the kit\'s words at once, and is remembered',
     { timeout: 5 * 60 * 1000 }, async () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'kt-teacher-switch-'));
  try {
    const files = handIns(dir);
    const native = nativeVerdicts(dir, files, 'en').rows;
    await withTeacher('pl', async (page, origin) => {
      await page.goto(origin + '/teacher.html');
      await classChecked(page, dir, files);
      assert.equal((await headings(page)).lang, 'pl');
      await page.select('#language', 'en');
      // The class made again and the reports checked again, in English.
      await page.waitForFunction(() => /^Reports checked: 2;/.test(document.getElementById('check-status').textContent),
                                 { timeout: TIMEOUT_MS });
      await page.waitForFunction(() => / 3 students\./.test(document.getElementById('class-status').textContent),
                                 { timeout: TIMEOUT_MS });
      assert.deepEqual(await headings(page), { lang: 'en', chosen: 'en', heading: 'Check of the reports handed in' });
      const verdicts = await pageVerdicts(page);
      assert.equal(verdicts['anne-q.txt'].shown, 'other data');
      assert.equal(verdicts['anne-q.txt'].details, native['anne-q.txt'][1]);
      words.assertEnglish(await words.pageWords(page, PRINTED), 'after the switch');
      await page.reload();
      await page.waitForFunction(() => /Open a class file/.test(document.getElementById('class-status').textContent),
                                 { timeout: TIMEOUT_MS });
      assert.deepEqual(await headings(page), { lang: 'en', chosen: 'en', heading: 'Check of the reports handed in' },
                       'the choice kept for the next visit');
      // And back by the keyboard.
      await page.focus('#language');
      await page.keyboard.press('ArrowUp');
      await page.waitForFunction(() => document.documentElement.lang === 'pl');
      assert.equal(await page.$eval('#class-status', (e) => e.textContent),
                   'Otwórz plik klasy albo utwórz klasę z danych bazowych.');
    });
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
});
