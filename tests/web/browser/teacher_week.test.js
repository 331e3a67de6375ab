// A teacher's week on the teacher's page, in chromium against the native
// class-kit: a class made and locked, two late students added (the rows
// before kept, as `class-kit vary --keep` keeps them), three batches of
// hand-ins over two reloads, a ZIP of a platform's submissions among them
// (its folder names telling the senders), and at the end the verdicts and
// the roster equal to `class-kit check --csv --roster` on the same files.
//
//   node --test tests/web/browser/
'use strict';
const { test } = require('node:test');
const assert = require('node:assert/strict');
const { execFileSync } = require('child_process');
const fs = require('fs');
const path = require('path');
const { TIMEOUT_MS, BASE, classKit, statusAfter, teacherSession, openTeacher, verdictRows } = require('./teacher_page.js');

const FIRST = ['Kowalski Jan', 'Nowak Anna', 'Wiśniewska Ewa'];
const LATE = ['Zając Piotr', 'Żółw Michał'];
const PASS = 'pierwszy tydzień';

async function typePassphrase(page) {
  return statusAfter(page, 'store-status', async () => {
    await page.focus('#passphrase');
    await page.keyboard.type(PASS);
    await page.keyboard.press('Enter');
  }, 'jest zapamiętana w|nie otwiera|nie udało');
}

// After a reload: the class chosen in the list opened by its passphrase,
// its verdicts checked again.
async function reopen(page, rows) {
  await page.reload();
  await page.waitForFunction(() => document.querySelectorAll('#stored-list option').length > 0, { timeout: TIMEOUT_MS });
  await typePassphrase(page);
  await page.waitForFunction((n) => document.querySelectorAll('#verdicts tbody tr').length === n,
                             { timeout: TIMEOUT_MS }, rows);
}

test('a teacher\'s week: late students, three batches over two reloads, the command\'s roster',
     { timeout: 5 * 60 * 1000 }, async (t) => {
  const session = await teacherSession('kt-week-');
  const { dir, origin, browser, downloads } = session;
  const problems = [];
  try {
    const page = await openTeacher(browser, origin, problems);

    // Monday: the class of three, locked.
    await page.$eval('#vary-names', (e, v) => { e.value = v; }, FIRST.join('\n'));
    await page.$eval('#vary-seed', (e) => { e.value = '5'; });
    await statusAfter(page, 'class-status', () => page.click('#vary-button'), 'liczba studentów 3');
    const three = (await downloads.download(page, '#class-download')).bytes;
    const locked = await typePassphrase(page);

    // Two late students: the three rows kept, the two dealt as vary --keep.
    await page.$eval('#vary-names', (e, v) => { e.value = v; }, FIRST.concat(LATE).join('\n'));
    const added = await statusAfter(page, 'class-status', () => page.click('#add-button'), 'Nowi studenci');
    await page.waitForFunction(() => /jest zapamiętana w/.test(document.getElementById('store-status').textContent),
                               { timeout: TIMEOUT_MS });
    const five = (await downloads.download(page, '#class-download')).bytes;
    fs.writeFileSync(path.join(dir, 'base.csv'), BASE);
    fs.writeFileSync(path.join(dir, 'three.csv'), three);
    fs.writeFileSync(path.join(dir, 'names.txt'), FIRST.concat(LATE).join('\n') + '\n');
    const want = classKit(['vary', 'base.csv', '--students', 'names.txt', '--keep', 'three.csv', '--spread', '0.2',
                           '--seed', '5'], dir);
    await t.test('"Dodaj studentów" keeps every row and deals the late ones as vary --keep', () => {
      assert.match(locked, /zamknięta hasłem/);
      assert.match(added, /liczba studentów 5/);
      assert.match(added, /Nowi studenci \(2\): Zając Piotr, Żółw Michał/);
      assert.equal(want.status, 0, want.stderr);
      assert.ok(five.equals(want.stdout), five.toString() + '\n' + want.stdout.toString());
      const lines = (b) => b.toString().split('\n');
      assert.deepEqual(lines(five).slice(0, 4), lines(three).slice(0, 4));
    });

    // The key of that class, by the command, and the hand-ins from it.
    fs.writeFileSync(path.join(dir, 'class.csv'), five);
    assert.equal(classKit(['make', 'class.csv', '-o', 'key'], dir).status, 0);
    const reports = path.join(dir, 'key', 'reports');
    const own = (row, program) => fs.readFileSync(path.join(reports, fs.readdirSync(reports)
      .find((f) => f.startsWith(row + '-') && f.endsWith('-' + program + '.txt'))));
    const handed = path.join(dir, 'in');
    fs.mkdirSync(handed);
    fs.writeFileSync(path.join(handed, 'jan.txt'), own('01', 'channel'));
    fs.writeFileSync(path.join(handed, 'anna.txt'), own('02', 'bend'));
    // Wednesday: a platform's "download all submissions", folders by name.
    execFileSync('python3', ['-c', 'import sys, zipfile\n' +
      'z = zipfile.ZipFile(sys.argv[1], "w", zipfile.ZIP_DEFLATED)\n' +
      'z.writestr("Nowak Anna_1002_assignsubmission_file_/raport.txt", open(sys.argv[2], "rb").read())\n' +
      'z.writestr("Zając Piotr_1004_assignsubmission_file_/wyniki.txt", open(sys.argv[3], "rb").read())\n' +
      'z.writestr("Żółw Michał_1005_assignsubmission_file_/kanal.txt", open(sys.argv[2], "rb").read())\n' +
      'z.writestr("__MACOSX/._raport.txt", b"x")\n' +
      'z.writestr("Kowalski Jan_1001_assignsubmission_file_/", b"")\n',
      path.join(handed, 'submissions.zip'), path.join(reports, fs.readdirSync(reports).find((f) => /^02-.*-channel\.txt$/.test(f))),
      path.join(reports, fs.readdirSync(reports).find((f) => /^04-.*-channel\.txt$/.test(f)))]);
    fs.writeFileSync(path.join(handed, 'ewa.txt'), own('03', 'channel').toString('latin1').replace(/(Q  = +)\d+/, '$1999'));
    fs.writeFileSync(path.join(handed, 'notes.txt'), 'nic\r\n');
    const batches = [['jan.txt', 'anna.txt'], ['submissions.zip'], ['ewa.txt', 'notes.txt', 'jan.txt']];
    const input = async () => page.$('#report-files');

    await (await input()).uploadFile(...batches[0].map((n) => path.join(handed, n)));
    await page.waitForFunction(() => document.querySelectorAll('#verdicts tbody tr').length === 2, { timeout: TIMEOUT_MS });
    await page.waitForFunction(() => /raporty: 2/.test(document.getElementById('store-status').textContent),
                               { timeout: TIMEOUT_MS });
    await reopen(page, 2);
    const afterFirst = await verdictRows(page);
    await (await input()).uploadFile(...batches[1].map((n) => path.join(handed, n)));
    await page.waitForFunction(() => document.querySelectorAll('#verdicts tbody tr').length === 5, { timeout: TIMEOUT_MS });
    await page.waitForFunction(() => /raporty: 5/.test(document.getElementById('store-status').textContent),
                               { timeout: TIMEOUT_MS });
    await reopen(page, 5);
    // Friday: the last batch, jan.txt among it once more.
    const last = await statusAfter(page, 'check-status',
                                   async () => (await input()).uploadFile(...batches[2].map((n) => path.join(handed, n))),
                                   'Nowe pliki');
    await page.waitForFunction(() => !document.getElementById('roster').hidden, { timeout: TIMEOUT_MS });
    const rows = await verdictRows(page);
    const verdictsCsv = await downloads.download(page, '#verdicts-download');
    const roster = await downloads.download(page, '#roster-download');
    const rosterTable = await page.$$eval('#roster tbody tr', (l) => l.map((r) => r.cells[0].textContent));
    const rosterNotes = await page.$$eval('#roster tbody tr', (l) => l.map((r) => r.cells[r.cells.length - 1].textContent));

    const command = classKit(['check', '../class.csv', 'jan.txt', 'anna.txt', 'submissions.zip', 'ewa.txt', 'notes.txt',
                              '--csv', '../verdicts.csv', '--roster', '../roster.csv'], handed);
    await t.test('the hand-ins of three batches are kept over two reloads, none doubled', () => {
      assert.deepEqual(afterFirst.map((r) => r[0]), ['jan.txt', 'anna.txt']);
      assert.equal(rows.length, 7);
      assert.match(last, /Nowe pliki: 2; już sprawdzone wcześniej, pominięte: 1/);
      const zipped = rows.filter((r) => r[0].startsWith('submissions.zip/'));
      assert.deepEqual(zipped.map((r) => r[2]), ['Nowak Anna', 'Zając Piotr', 'Żółw Michał']);
    });
    await t.test('the verdicts and the roster equal class-kit check --csv --roster on the same files', () => {
      assert.equal(command.status, 1, command.stderr);
      assert.equal(verdictsCsv.name, 'verdicts.csv');
      assert.equal(roster.name, 'roster.csv');
      assert.equal(verdictsCsv.bytes.toString(), fs.readFileSync(path.join(dir, 'verdicts.csv')).toString());
      assert.equal(roster.bytes.toString(), fs.readFileSync(path.join(dir, 'roster.csv')).toString());
      assert.deepEqual(rosterTable.slice(0, 5), FIRST.concat(LATE));
    });
    await t.test('the roster\'s notes are Polish on the page, English in its CSV', () => {
      assert.match(roster.bytes.toString(), /files of nobody in the class: [^\r]*notes\.txt \(not-a-report\)/);
      assert.match(rosterNotes.join('\n'), /pliki nikogo z klasy: [^\n]*notes\.txt \(not-a-report\)/);
      assert.doesNotMatch(rosterNotes.join('\n'), /handed in|byte for byte|files of nobody/);
      assert.deepEqual(problems, []);
    });
  } finally {
    await session.close();
  }
});
