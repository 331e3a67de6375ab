// The teacher's page in a real browser against the native class-kit: a
// class varied from the base row equals the command's for the same seed,
// its ZIP holds `class-kit make`'s files byte for byte (the drawings as
// plot-report's SVG, the PDFs aside), the handouts print one A4 page per
// student, the class survives a reload until it is forgotten, a bad class
// file gets the command's message, handed-in reports with planted faults
// give the command's verdicts and CSV, names with markup and quotes stay
// text, no request leaves the page's origin, and the page works from
// file://.  class-kit and plot-report come from the native build, the site
// from build-web/site (tests/web/paths.js).
//
//   node --test tests/web/browser/
'use strict';
const { test } = require('node:test');
const assert = require('node:assert/strict');
const { execFileSync } = require('child_process');
const fs = require('fs');
const path = require('path');
const { SITE, nativeProgram, nativeEnv } = require('../paths.js');
const { TIMEOUT_MS, BASE, classKit, teacherSession } = require('./teacher_page.js');

const SITE_MOST_BYTES = 1.5 * 1024 * 1024;

// A class whose names hold markup, quotes and a comma, from the teacher's
// guide's base row (BASE).
const NAMES = ['Kowalski Jan', 'Nowak Anna', 'Michał <b>Żółw</b> "x"', 'Wiśniewska Ewa',
               'Zając & \'Piotr\', <i>'];
// The spread as the command takes it, and as the page's field in percent.
const SPREAD = '0.25', SPREAD_PERCENT = '25', SEED = '11';
const TITLE = 'Ćwiczenie 3 <grupa> "2"';

let context = null;
function check(name, fn) {
  return context.test(name, fn);
}

// Every file under dir by its path inside it ("reports/x.txt").
function filesUnder(dir, sub = '') {
  const out = {};
  for (const e of fs.readdirSync(path.join(dir, sub), { withFileTypes: true })) {
    const p = sub ? sub + '/' + e.name : e.name;
    if (e.isDirectory()) Object.assign(out, filesUnder(dir, p));
    else out[p] = fs.readFileSync(path.join(dir, p));
  }
  return out;
}

// A ZIP's files, read by Python's zipfile (its CRCs checked), into dir.
function unzip(zip, dir) {
  fs.mkdirSync(dir, { recursive: true });
  const file = path.join(dir, 'in.zip');
  fs.writeFileSync(file, zip);
  execFileSync('python3', ['-c', 'import sys, zipfile\n' +
    'z = zipfile.ZipFile(sys.argv[1])\nbad = z.testzip()\nassert bad is None, bad\nz.extractall(sys.argv[2])',
    file, path.join(dir, 'out')]);
  return filesUnder(path.join(dir, 'out'));
}

// RFC 4180 text as rows of cells.
function csvRows(text) {
  const rows = [];
  let row = [], cell = '', quoted = false;
  for (let k = 0; k < text.length; k++) {
    const c = text[k];
    if (quoted) {
      if (c === '"' && text[k + 1] === '"') { cell += '"'; k++; } else if (c === '"') quoted = false;
      else cell += c;
    } else if (c === '"') quoted = true;
    else if (c === ',') { row.push(cell); cell = ''; } else if (c === '\n' || c === '\r') {
      if (c === '\r' && text[k + 1] === '\n') k++;
      row.push(cell);
      rows.push(row);
      row = [];
      cell = '';
    } else cell += c;
  }
  if (cell || row.length) rows.push(row.concat(cell));
  return rows;
}

// The reports handed in, planted from the key's own: kept, changed in the
// data, in the results, cut off, another student's data under a name,
// an unknown name, no report at all, and a file name with markup.
function plantReports(key, dir) {
  const report = (stem) => fs.readFileSync(path.join(key, 'reports', stem + '.txt')).toString('latin1');
  const stems = fs.readdirSync(path.join(key, 'reports')).filter((f) => f.endsWith('.txt')).map((f) => f.slice(0, -4));
  const of = (row, program) => stems.find((s) => s.startsWith(row + '-') && s.endsWith('-' + program));
  const firstLine = (text) => text.slice(0, text.indexOf('\r\n'));
  const planted = {
    'jan.txt': report(of('01', 'channel')),
    'jan-q.txt': report(of('01', 'channel')).replace(/(Q  = +)\d+/, '$1460'),
    'anna-b.txt': report(of('02', 'channel')).replace(/(B  = +)(\d+)\.(\d)(\d)/,
                                                       (m, a, w, d, e) => a + w + '.' + d + ((+e + 1) % 10)),
    'ewa-cut.txt': report(of('04', 'channel')).replace(/\r\n[^\r\n]*\r\n\r\n\r\n\r\n$/, '\r\nQrd = '),
    'michal-as-anna.txt': report(of('03', 'channel')).replace(/^[^\r]*/, firstLine(report(of('02', 'channel')))),
    'nobody.txt': report(of('05', 'channel')).replace(/^[^\r]*/, 'Nieznany Adam'),
    'luk-michal.txt': report(of('03', 'bend')),
    'luk-ewa-cut.txt': report(of('04', 'bend')).slice(0, 1500),
    'notes.txt': 'Ala ma kota\r\n<b>nic</b>\r\n',
    '<img src=x onerror=alert(1)> "q".txt': report(of('05', 'bend'))
  };
  fs.mkdirSync(dir);
  for (const [name, text] of Object.entries(planted)) fs.writeFileSync(path.join(dir, name), Buffer.from(text, 'latin1'));
  // A drawing handed in by mistake.
  fs.copyFileSync(path.join(key, 'reports', of('01', 'bend') + '.pdf'), path.join(dir, 'jan-luk.pdf'));
  return fs.readdirSync(dir).sort();
}

// Drops files on the element as the browser hands them over from a file
// manager: a drop event whose DataTransfer holds them.
function dropFiles(page, selector, files) {
  return page.evaluate((sel, list) => {
    const dt = new DataTransfer();
    for (const f of list) dt.items.add(new File([Uint8Array.from(atob(f.data), (c) => c.charCodeAt(0))], f.name));
    const el = document.querySelector(sel);
    el.dispatchEvent(new DragEvent('dragover', { dataTransfer: dt, bubbles: true, cancelable: true }));
    el.dispatchEvent(new DragEvent('drop', { dataTransfer: dt, bubbles: true, cancelable: true }));
  }, selector, files.map((f) => ({ name: f.name, data: Buffer.from(f.bytes).toString('base64') })));
}

// Waits for the status to change to a settled one: a status of work under
// way (reading the files, checking, making the class) ends its words with
// an ellipsis and is passed over.
function statusChanged(page, id, before) {
  return page.waitForFunction((i, b) => {
    const text = document.getElementById(i).textContent;
    return text !== b && !text.includes('\u2026');
  }, { timeout: TIMEOUT_MS }, id, before);
}

async function changing(page, id, act) {
  const before = await page.$eval('#' + id, (e) => e.textContent);
  await act();
  await statusChanged(page, id, before);
  return page.$eval('#' + id, (e) => e.textContent);
}

async function classShown(page) {
  await page.waitForFunction(() => !document.getElementById('class-view').hidden, { timeout: TIMEOUT_MS });
}

async function varyOnPage(page, names, spread, seed) {
  await page.$eval('#vary-names', (e, v) => { e.value = v; }, names);
  await page.$eval('#vary-spread', (e, v) => { e.value = v; }, spread);
  await page.$eval('#vary-seed', (e, v) => { e.value = v; }, seed);
  return changing(page, 'class-status', () => page.click('#vary-button'));
}

// The passphrase typed and confirmed by Enter: locking the class shown, or
// opening the one chosen in the list; the storage's message after it.
async function passphrase(page, pass) {
  await page.$eval('#store-status', (e) => { e.textContent = ''; });
  await page.focus('#passphrase');
  await page.keyboard.type(pass);
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => /jest zapamiętana w|nie otwiera|nie udało/.test(document.getElementById('store-status').textContent),
                             { timeout: TIMEOUT_MS });
  return page.$eval('#store-status', (e) => e.textContent);
}

// The assignments table: the names as text, and how many elements they hold.
function tableNames(page) {
  return page.$$eval('#assignments tbody tr', (rows) => rows.map((r) => {
    const th = r.querySelector('th');
    return { text: th.textContent, elements: th.children.length };
  }));
}

async function main() {
  const session = await teacherSession('kt-teacher-');
  const { dir, origin, browser, downloads } = session;
  const requests = [];
  const problems = [];
  try {
    // The command's class, key and drawings.
    fs.writeFileSync(path.join(dir, 'base.csv'), BASE);
    fs.writeFileSync(path.join(dir, 'names.txt'), NAMES.join('\n') + '\n');
    const varied = classKit(['vary', 'base.csv', '--students', 'names.txt', '--spread', SPREAD, '--seed', SEED], dir);
    assert.equal(varied.status, 0, varied.stderr);
    fs.writeFileSync(path.join(dir, 'class.csv'), varied.stdout);
    const made = classKit(['make', 'class.csv', '-o', 'key', '--title', TITLE], dir);
    assert.equal(made.status, 0, made.stderr);
    const key = path.join(dir, 'key');
    for (const f of fs.readdirSync(path.join(key, 'reports')).filter((f) => f.endsWith('.txt')))
      execFileSync(nativeProgram('plot-report'), [path.join(key, 'reports', f), '--format', 'svg'], { env: nativeEnv('pl') });
    const keyFiles = filesUnder(key);
    // The text of each worked solution the command writes (a PDF), for the
    // ZIP's page of it.
    const solutionTexts = {};
    for (const p of Object.keys(keyFiles).filter((p) => p.endsWith('-solution.pdf')))
      solutionTexts[p.replace(/\.pdf$/, '.html')] = execFileSync('pdftotext', ['-raw', path.join(key, p), '-']).toString('utf8');
    for (const p of Object.keys(keyFiles)) if (p.endsWith('.pdf')) delete keyFiles[p];
    delete keyFiles['.class-kit-key'];  // the command's mark on its key folder, no file of the key

    const page = await browser.newPage();
    await page.setViewport({ width: 1400, height: 1000 });
    page.on('request', (r) => requests.push(r.url()));
    page.on('console', (m) => { if (m.type() === 'error') problems.push(m.text()); });
    page.on('pageerror', (e) => problems.push(e.message));
    const dialogs = [];
    page.on('dialog', (d) => { dialogs.push({ type: d.type(), message: d.message() }); d.accept(); });
    await page.goto(origin + '/teacher.html');
    await page.waitForFunction(() => /Otwórz plik klasy/.test(document.getElementById('class-status').textContent),
                               { timeout: TIMEOUT_MS });

    const inputs = await page.$$eval('input[type=file]', (list) => list.map((i) => ({
      id: i.id, multiple: i.multiple, folder: i.webkitdirectory, label: i.labels.length ? i.labels[0].textContent : ''
    })));
    await check('the class file and the reports are file inputs with labels, the class first, then a folder', () => {
      assert.equal(inputs.length, 3);
      assert.equal(inputs[0].multiple, false);
      assert.equal(inputs[1].multiple, true);
      assert.match(inputs[0].label, /klasy/);
      assert.match(inputs[1].label, /raporty/);
      assert.equal(inputs[2].folder, true);
      assert.match(inputs[2].label, /folder/);
    });

    // A class varied on the page: the command's, byte for byte.
    const varyStatus = await varyOnPage(page, NAMES.join('\n') + '\n', SPREAD_PERCENT, SEED);
    await classShown(page);
    await page.$eval('#class-title', (e, v) => { e.value = v; e.dispatchEvent(new Event('change')); }, TITLE);
    await page.waitForFunction((t) => document.querySelector('.handout text') &&
      Array.from(document.querySelectorAll('.handout text')).some((x) => x.textContent === t),
      { timeout: TIMEOUT_MS }, TITLE);
    const classFile = await downloads.download(page, '#class-download');
    await check('the class from the base row equals class-kit vary\'s for the same seed', () => {
      assert.match(varyStatus, /liczba studentów 5/);
      assert.equal(classFile.name, 'klasa.csv');
      assert.ok(classFile.bytes.equals(varied.stdout), classFile.bytes.toString());
    });

    // On a phone and a tablet: nothing wider than the screen, every control
    // of the class within it (the tables scroll in their own regions).
    const widths = [];
    for (const width of [320, 390, 768]) {
      await page.setViewport({ width, height: 800 });
      widths.push(await page.evaluate(() => ({
        width: innerWidth,
        page: document.documentElement.scrollWidth,
        outside: Array.from(document.querySelectorAll('#class-panel button, #class-panel input, #class-panel textarea,' +
                                                      '#class-panel summary, #check-panel button, #check-panel input'))
          .filter((e) => e.getClientRects().length && !e.closest('.scroll'))
          .filter((e) => { const b = e.getBoundingClientRect(); return b.left < 0 || b.right > innerWidth || b.height < 24; })
          .map((e) => e.id || e.tagName)
      })));
    }
    await page.setViewport({ width: 1400, height: 1000 });
    await check('at 320, 390 and 768 px no sideways scrolling; every control on the screen and tappable', () => {
      for (const w of widths) {
        assert.ok(w.page <= w.width, w.width + ' px: the page is ' + w.page + ' px wide');
        assert.deepEqual(w.outside, [], w.width + ' px');
      }
    });

    const names = await tableNames(page);
    const handouts = await page.$$eval('.handout', (list) => list.map((h) => ({
      texts: Array.from(h.querySelectorAll('text'), (t) => t.textContent),
      foreign: h.querySelectorAll('b, i, img, script, foreignObject').length
    })));
    await check('the assignments and the handouts: names with markup and quotes stay text', () => {
      assert.deepEqual(names.map((n) => n.text), NAMES);
      assert.deepEqual(names.map((n) => n.elements), NAMES.map(() => 0));
      assert.equal(handouts.length, NAMES.length);
      handouts.forEach((h, k) => {
        assert.equal(h.foreign, 0);
        assert.ok(h.texts.includes(NAMES[k]), h.texts.join(' | '));
        assert.ok(h.texts.includes(TITLE));
      });
      // The data to type, in the order of the prompts, as the class file has them.
      const rows = csvRows(varied.stdout.toString());
      const q = rows[0].indexOf('Q'), rm = rows[0].indexOf('rm');
      rows.slice(1).forEach((r, k) => {
        assert.ok(handouts[k].texts.includes(r[q]), 'Q ' + r[q]);
        assert.ok(handouts[k].texts.includes(r[rm]), 'rm ' + r[rm]);
      });
    });

    // The ZIP: the class file and the key as class-kit make writes it.
    const zip = await downloads.download(page, '#zip-download');
    const zipped = unzip(zip.bytes, dir);
    await check('the ZIP holds class-kit make\'s files byte for byte, the drawings as plot-report\'s SVG', () => {
      assert.equal(zip.name, 'klucz.zip');
      const want = Object.assign({ 'klasa.csv': varied.stdout }, keyFiles);
      assert.deepEqual(Object.keys(zipped).sort(), Object.keys(want).concat(Object.keys(solutionTexts)).sort());
      for (const [p, bytes] of Object.entries(want)) assert.ok(zipped[p].equals(bytes), p + ' differs');
      assert.ok(Object.keys(want).some((p) => p.endsWith('-bend.svg')));
    });
    await check('the ZIP holds each report\'s worked solution as a page, the text of the command\'s PDF, its formulas inline', () => {
      const squeezed = (t) => t.replace(/\s+/g, '');
      assert.equal(Object.keys(solutionTexts).length, 2 * NAMES.length);
      for (const [p, pdf] of Object.entries(solutionTexts)) {
        const html = zipped[p].toString('utf8');
        assert.match(html, /^<!DOCTYPE html>/);
        assert.ok((html.match(/<div class="formula"[^>]*><svg/g) || []).length >= 8, p + ': no typeset formulas');
        const text = html.replace(/<div class="formula"[^>]*><svg[\s\S]*?<\/svg>/g, ' ').replace(/<title>[^<]*<\/title>|<style>[^<]*<\/style>/g, '')
          .replace(/<[^>]*>/g, ' ').replace(/&lt;/g, '<').replace(/&gt;/g, '>').replace(/&quot;/g, '"').replace(/&amp;/g, '&');
        assert.ok(squeezed(text) === squeezed(pdf), p + ': the page\'s text is not the PDF\'s');
      }
    });
    const reportLink = await page.$eval('#assignments tbody tr:nth-child(3) td a', (a) => a.download);
    const single = await downloads.download(page, '#assignments tbody tr:nth-child(3) td a');
    const keyChannel = await downloads.download(page, '#key-channel-download');
    await check('each report and the key tables download alone with their bytes', () => {
      assert.equal(single.name, reportLink);
      assert.ok(single.bytes.equals(keyFiles['reports/' + reportLink]), reportLink);
      assert.equal(keyChannel.name, 'key-channel.csv');
      assert.ok(keyChannel.bytes.equals(keyFiles['key-channel.csv']));
    });

    // Printed: the handouts alone, one A4 page each.
    await page.emulateMediaType('print');
    const hidden = await page.$$eval('#class-panel, #check-panel, body > header',
                                     (l) => l.map((e) => getComputedStyle(e).display));
    await page.emulateMediaType(null);
    const pdf = Buffer.from(await page.pdf({ preferCSSPageSize: true, printBackground: true }));
    // The page tree's count (the PDF has no outline, the other holder of one).
    const pages = Number((pdf.toString('latin1').match(/\/Count (\d+)/) || [])[1]);
    const size = pdf.toString('latin1').match(/\/MediaBox \[0 0 ([\d.]+) ([\d.]+)\]/);
    await check('printed, the handouts alone: one A4 page per student', () => {
      assert.deepEqual(hidden, ['none', 'none', 'none']);
      assert.equal(pages, NAMES.length);
      assert.ok(size && Math.abs(size[1] - 595.3) < 1 && Math.abs(size[2] - 841.9) < 1, size && size[0]);
    });

    // Kept over a reload, locked: a reload shows that a class is kept and
    // nothing of it; a wrong passphrase opens nothing, the right one opens it.
    const locked = await passphrase(page, 'Tajne hasło 1');
    await page.reload();
    await page.waitForFunction(() => /zapamiętaną klasę/.test(document.getElementById('class-status').textContent),
                               { timeout: TIMEOUT_MS });
    const lockedView = { text: await page.evaluate(() => document.body.innerText),
                         options: await page.$$eval('#stored-list option', (l) => l.map((o) => o.textContent)),
                         hidden: await page.$eval('#class-view', (e) => e.hidden),
                         type: await page.$eval('#passphrase', (e) => e.type) };
    const wrong = await passphrase(page, 'zle haslo');
    const wrongHidden = await page.$eval('#class-view', (e) => e.hidden);
    await passphrase(page, 'Tajne hasło 1');
    await classShown(page);
    await check('a class is kept only locked: after a reload, a locked class from its date and nothing of it', () => {
      assert.match(locked, /zamknięta hasłem/);
      assert.equal(lockedView.hidden, true);
      assert.equal(lockedView.type, 'password');
      assert.equal(lockedView.options.length, 1);
      assert.match(lockedView.options[0], /^zamknięta klasa z \d{4}-\d\d-\d\d \d\d:\d\d$/);
      for (const n of NAMES.concat([TITLE])) assert.ok(!lockedView.text.includes(n), n);
      const kept = JSON.stringify(Object.values(lockedView));
      assert.ok(!kept.includes('Kowalski'));
      assert.match(wrong, /nie otwiera/);
      assert.equal(wrongHidden, true);
    });
    const storedRaw = await page.evaluate(() => JSON.stringify(localStorage));
    await check('the browser\'s storage holds no name and no title in the clear', () => {
      for (const n of ['Kowalski', 'Nowak', 'Ćwiczenie']) assert.ok(!storedRaw.includes(n), n);
    });
    const afterReload = { status: await page.$eval('#class-status', (e) => e.textContent), names: await tableNames(page),
                          title: await page.$eval('#class-title', (e) => e.value) };
    await check('a reload keeps the last class', () => {
      assert.match(afterReload.status, /pamięci przeglądarki/);
      assert.deepEqual(afterReload.names.map((n) => n.text), NAMES);
      assert.equal(afterReload.title, TITLE);
    });

    // A bad class file: the command's message, and the class shown stays.
    const badCsv = varied.stdout.toString().replace(/\n([^\n]*?),(\d+)\.(\d+),/, '\n$1,$2,$3,');
    fs.writeFileSync(path.join(dir, 'zla klasa.csv'), badCsv);
    const badWant = classKit(['make', 'zla klasa.csv', '-o', 'bad'], dir);
    const classInput = await page.$('#class-file');
    const badStatus = await changing(page, 'class-status', () => classInput.uploadFile(path.join(dir, 'zla klasa.csv')));
    const stillNames = await tableNames(page);
    await check('a bad class file gets the command\'s message on the page, the class stays', () => {
      assert.equal(badWant.status, 2);
      const message = badWant.stderr.trim().replace(/^class-kit: /, '');
      assert.ok(badStatus.includes(message), badStatus + '\n' + message);
      assert.deepEqual(stillNames.map((n) => n.text), NAMES);
    });

    // The class file opened by dropping it (the command's own file).
    const dropStatus = await changing(page, 'class-status', () =>
      dropFiles(page, '#class-drop', [{ name: 'class.csv', bytes: varied.stdout }]));
    await check('a class file dropped on the page is opened', () => assert.match(dropStatus, /class\.csv: liczba studentów 5/));

    // Reports handed in with planted faults: the command's verdicts.
    const handed = path.join(dir, 'in');
    const reportNames = plantReports(key, handed);
    const want = classKit(['check', '../class.csv', ...reportNames, '--csv', '../verdicts.csv'], handed);
    const wantCsv = fs.readFileSync(path.join(dir, 'verdicts.csv'));
    const wantRows = csvRows(wantCsv.toString());
    const reportInput = await page.$('#report-files');
    await changing(page, 'check-status', () => reportInput.uploadFile(...reportNames.map((n) => path.join(handed, n))));
    await page.waitForFunction(() => !document.getElementById('verdicts').hidden, { timeout: TIMEOUT_MS });
    const table = await page.$$eval('#verdicts tbody tr', (rows) => rows.map((r) => ({
      cells: Array.from(r.cells, (c) => c.getAttribute('data-verdict') || c.textContent),
      shown: r.cells[3].textContent,
      elements: Array.from(r.cells, (c) => c.children.length).reduce((a, b) => a + b, 0),
      flagged: r.classList.contains('flagged'),
      colour: getComputedStyle(r).backgroundColor
    })));
    const verdictNames = await page.evaluate((words) => words.map(KtWords.verdictName), table.map((r) => r.cells[3]));
    const verdictCsv = await downloads.download(page, '#verdicts-download');
    await check('the reports with planted faults get class-kit check\'s table and CSV', () => {
      assert.equal(want.status, 1, want.stderr);
      const verdicts = wantRows.slice(1).map((r) => r[3]);
      for (const v of ['ok', 'data-differ', 'results-differ', 'incomplete', 'other-data', 'unknown-student', 'not-a-report'])
        assert.ok(verdicts.includes(v), 'no ' + v + ' among ' + verdicts.join(' '));
      // The CSV's cells but the details, which the table on the page gives
      // in its language (Polish), as the command's table does: the last
      // column of its row.
      const noDetails = (cells) => cells.filter((c, k) => k !== 4);
      assert.deepEqual(table.map((r) => noDetails(r.cells)), wantRows.slice(1).map(noDetails));
      const wantTable = want.stdout.toString().split('\n').slice(1).filter((l) => l !== '');
      assert.equal(wantTable.length, table.length);
      table.forEach((r, k) => assert.ok(wantTable[k].trimEnd().endsWith(r.cells[4]), wantTable[k] + '\n' + r.cells[4]));
      assert.ok(table.some((r) => /^wiersz \d+/.test(r.cells[4])), 'a detail in Polish');
      // Each verdict in Polish on the page, the kit's word kept for the CSV.
      table.forEach((r, k) => assert.equal(r.shown, verdictNames[k]));
      assert.equal(verdictNames[table.findIndex((r) => r.cells[3] === 'data-differ')], 'inne dane');
      assert.ok(verdictCsv.bytes.equals(wantCsv), verdictCsv.bytes.toString());
      assert.equal(verdictCsv.name, 'verdicts.csv');
      assert.deepEqual(table.map((r) => r.elements), table.map(() => 0));
    });
    await check('flagged rows in colour, the ok ones apart', () => {
      const body = table;
      body.forEach((r) => assert.equal(r.flagged, r.cells[3] !== 'ok', r.cells.join(',')));
      const ok = body.find((r) => r.cells[3] === 'ok'), bad = body.find((r) => r.cells[3] === 'data-differ');
      assert.notEqual(ok.colour, bad.colour);
      assert.notEqual(bad.colour, 'rgba(0, 0, 0, 0)');
    });

    // Dropped again: files already checked are not doubled; a new one is
    // added to the table.
    const two = reportNames.filter((n) => n === 'jan.txt' || n === 'notes.txt');
    const againStatus = await changing(page, 'check-status', () =>
      dropFiles(page, '#reports-drop', two.map((n) => ({ name: n, bytes: fs.readFileSync(path.join(handed, n)) }))));
    const again = await page.$$eval('#verdicts tbody tr', (rows) => rows.length);
    const late = Buffer.from(fs.readFileSync(path.join(handed, 'jan.txt')));
    const lateStatus = await changing(page, 'check-status', () =>
      dropFiles(page, '#reports-drop', [{ name: 'jan-late.txt', bytes: late }]));
    const dropped = await page.$$eval('#verdicts tbody tr', (rows) => rows.map((r) => [r.cells[0].textContent,
                                                                                     r.cells[3].dataset.verdict]));
    await check('a second batch adds to the first; a file already checked is not doubled', () => {
      assert.equal(again, reportNames.length);
      assert.match(againStatus, /Nowe pliki: 0; już sprawdzone wcześniej, pominięte: 2/);
      assert.match(lateStatus, /Nowe pliki: 1;/);
      assert.equal(dropped.length, reportNames.length + 1);
      assert.deepEqual(dropped[dropped.length - 1], ['jan-late.txt', 'ok']);
    });

    // Cleared at the button, after the browser's question.
    const asked = dialogs.length;
    await page.click('#clear-reports-button');
    const afterClear = await page.$eval('#verdicts', (e) => e.hidden);
    await check('"Wyczyść oddane raporty" asks first, then clears the table', () => {
      assert.equal(dialogs.length, asked + 1);
      assert.equal(dialogs[asked].type, 'confirm');
      assert.match(dialogs[asked].message, /Usunąć wszystkie oddane raporty/);
      assert.equal(afterClear, true);
    });

    // Forgotten: after a reload there is no class.
    const beforeForget = dialogs.length;
    await page.click('#forget-button');
    await check('forgetting the class asks first', () => {
      assert.equal(dialogs.length, beforeForget + 1);
      assert.match(dialogs[beforeForget].message, /Zapomnieć klasę/);
    });
    await page.reload();
    await page.waitForFunction(() => /Otwórz plik klasy/.test(document.getElementById('class-status').textContent),
                               { timeout: TIMEOUT_MS });
    const forgotten = await page.$eval('#class-view', (e) => e.hidden);
    await check('the forget button forgets the class', () => assert.equal(forgotten, true));

    const loaded = await page.evaluate(() => performance.getEntriesByType('resource').map((e) => e.name));
    await check('the page asked for nothing beyond its own origin', () => {
      const foreign = requests.filter((u) => !u.startsWith(origin + '/') && !/^(data|blob):/.test(u));
      assert.deepEqual(foreign, []);
      // The kit in its worker: the page itself loads no kit.js.
      assert.ok(loaded.includes(origin + '/kit_worker.js'), loaded.join('\n'));
      assert.ok(!loaded.includes(origin + '/kit.js'), loaded.join('\n'));
    });
    await check('no script error and no refusal of the page\'s policy', () => assert.deepEqual(problems, []));

    // From a folder: file://, with its own storage.
    const local = await browser.newPage();
    const localProblems = [];
    local.on('pageerror', (e) => localProblems.push(e.message));
    local.on('console', (m) => { if (m.type() === 'error') localProblems.push(m.text()); });
    await local.goto('file://' + path.join(SITE, 'teacher.html'));
    await local.waitForFunction(() => /Otwórz plik klasy|pamięci/.test(document.getElementById('class-status').textContent),
                                { timeout: TIMEOUT_MS });
    const localStatus = await varyOnPage(local, NAMES.join('\n') + '\n', SPREAD_PERCENT, SEED);
    await classShown(local);
    const localZip = unzip((await downloads.download(local, '#zip-download')).bytes, path.join(dir, 'local'));
    await check('the page works opened from a folder (file://)', () => {
      assert.match(localStatus, /liczba studentów 5/);
      assert.ok(localZip['klasa.csv'].equals(varied.stdout));
      // The worked solutions made in the page, as the worker makes them.
      const solutions = Object.keys(localZip).filter((n) => n.endsWith('-solution.html'));
      assert.equal(solutions.length, 2 * NAMES.length);
      for (const n of solutions) assert.ok(localZip[n].equals(zipped[n]), n);
      assert.deepEqual(localProblems, []);
    });
    await local.close();

    let bytes = 0;
    for (const f of Object.values(filesUnder(SITE))) bytes += f.length;
    await check('the site holds both pages in under 1.5 MiB', () => assert.ok(bytes < SITE_MOST_BYTES, bytes + ' B'));
  } finally {
    await session.close();
  }
}

test('the teacher\'s page in chromium against class-kit', { timeout: 5 * 60 * 1000 }, async (t) => {
  context = t;
  await main();
});
