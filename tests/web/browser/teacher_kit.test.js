// The teacher's page against the native class-kit, in chromium, on three
// things a teacher meets: values kept out of the spread ("Wartości bez
// rozrzutu", `vary --fixed`), a class file saved by a spreadsheet in a
// Polish locale (";" between cells, decimal commas, Windows-1250), and a
// folder of hand-ins dropped on the page (walked as `class-kit check
// FOLDER` walks it, the first folder telling the sender; a subfolder that
// cannot be read an `unreadable` row).
//
//   node --test tests/web/browser/
'use strict';
const { test } = require('node:test');
const assert = require('node:assert/strict');
const { execFileSync } = require('child_process');
const fs = require('fs');
const path = require('path');
const { TIMEOUT_MS, BASE, classKit, statusAfter, teacherSession, openTeacher, verdictRows } = require('./teacher_page.js');

const NAMES = ['Kowalski Jan', 'Wiśniewska Ewa', 'Żółw Michał', 'Nowak Anna'];

// A drop of files or folders from the file manager, as chromium's input
// delivers it: the paths' entries, folders walked by the page.
async function dropPaths(page, selector, paths) {
  const box = await page.$eval(selector, (e) => {
    e.scrollIntoView();
    const r = e.getBoundingClientRect();
    return { x: r.x + r.width / 2, y: r.y + r.height / 2 };
  });
  const cdp = await page.createCDPSession();
  const data = { items: [], files: paths, dragOperationsMask: 1 };
  for (const type of ['dragEnter', 'dragOver', 'drop']) {
    await cdp.send('Input.dispatchDragEvent', { type, x: box.x, y: box.y, data });
  }
  await cdp.detach();
}

test('the teacher\'s page as the command: fixed values, a Polish spreadsheet, a dropped folder',
     { timeout: 5 * 60 * 1000 }, async (t) => {
  const session = await teacherSession('kt-teacher-kit-');
  const { dir, origin, browser, downloads } = session;
  const problems = [];
  try {
    const page = await openTeacher(browser, origin, problems);
    fs.writeFileSync(path.join(dir, 'base.csv'), BASE);
    fs.writeFileSync(path.join(dir, 'names.txt'), NAMES.join('\n') + '\n');

    // Values kept out of the spread: Q of channel and rm of bend ticked
    // under "Więcej opcji", as vary --fixed Q,rm; then a late student
    // added keeps them too, as vary --keep --fixed.
    await page.click('#vary-more summary');
    const choice = await page.$$eval('#vary-fixed label', (l) => l.map((e) => e.textContent));
    const hint = await page.$eval('#vary-fixed', (e) => e.getAttribute('aria-describedby') &&
                                  document.getElementById(e.getAttribute('aria-describedby')).textContent);
    await page.click('#fixed-channel-Q');
    await page.click('#fixed-bend-rm');
    await page.$eval('#vary-names', (e, v) => { e.value = v; }, NAMES.slice(0, 3).join('\n'));
    await page.$eval('#vary-seed', (e) => { e.value = '7'; });
    await statusAfter(page, 'class-status', () => page.click('#vary-button'), 'liczba studentów 3');
    const three = (await downloads.download(page, '#class-download')).bytes;
    await page.$eval('#vary-names', (e, v) => { e.value = v; }, NAMES.join('\n'));
    await statusAfter(page, 'class-status', () => page.click('#add-button'), 'Nowi studenci');
    const four = (await downloads.download(page, '#class-download')).bytes;
    fs.writeFileSync(path.join(dir, 'three-names.txt'), NAMES.slice(0, 3).join('\n') + '\n');
    fs.writeFileSync(path.join(dir, 'three.csv'), three);
    const want3 = classKit(['vary', 'base.csv', '--students', 'three-names.txt', '--spread', '0.2', '--seed', '7',
                            '--fixed', 'Q,rm'], dir);
    const want4 = classKit(['vary', 'base.csv', '--students', 'names.txt', '--keep', 'three.csv', '--spread', '0.2',
                            '--seed', '7', '--fixed', 'Q,rm'], dir);
    const free = classKit(['vary', 'base.csv', '--students', 'three-names.txt', '--spread', '0.2', '--seed', '7'], dir);
    await t.test('values ticked to stay are the class of vary --fixed, --keep too', () => {
      assert.ok(choice.some((c) => /, Q$/.test(c)) && choice.some((c) => /, rm$/.test(c)), choice.join(' | '));
      assert.ok(!choice.some((c) => /, (m1|p|Bp|a|b|c)$/.test(c)), 'a value vary does not draw: ' + choice.join(' | '));
      assert.match(hint, /taka sama jak w danych bazowych/);
      assert.equal(want3.status, 0, want3.stderr);
      assert.equal(want4.status, 0, want4.stderr);
      assert.equal(three.toString(), want3.stdout.toString());
      assert.equal(four.toString(), want4.stdout.toString());
      // The fixed columns are the base row's, the others vary as without.
      const rows = (b) => b.toString().trim().split('\n').map((r) => r.split(','));
      const head = rows(three)[0], q = head.indexOf('Q'), rm = head.indexOf('rm'), v1 = head.indexOf('v1');
      for (const r of rows(four).slice(1)) assert.deepEqual([r[q], r[rm]], ['350', '100'], r.join(','));
      assert.deepEqual(rows(three).slice(1).map((r) => r[v1]), rows(free.stdout).slice(1).map((r) => r[v1]));
    });

    // A class file from a spreadsheet in a Polish locale: ";" between the
    // cells, decimal commas, CRLF, Windows-1250.
    execFileSync('python3', ['-c', 'import sys\n' +
      't = open(sys.argv[1], encoding="utf-8").read().strip("\\n").split("\\n")\n' +
      'out = "\\r\\n".join(";".join(c.replace(".", ",") for c in r.split(",")) for r in t) + "\\r\\n"\n' +
      'open(sys.argv[2], "wb").write(out.encode("cp1250"))\n',
      path.join(dir, 'three.csv'), path.join(dir, 'polska.csv')]);
    const made = classKit(['make', 'polska.csv', '-o', 'key-pl'], dir);
    const shown = await statusAfter(page, 'class-status',
                                    async () => (await page.$('#class-file')).uploadFile(path.join(dir, 'polska.csv')),
                                    'liczba studentów|nie został');
    const names = await page.$$eval('#assignments tbody tr th', (l) => l.map((e) => e.textContent));
    const cells = await page.$$eval('#assignments tbody tr:first-child td', (l) => l.map((e) => e.textContent));
    const classCsv = await downloads.download(page, '#class-download');
    const keyChannel = await downloads.download(page, '#key-channel-download');
    const keyBend = await downloads.download(page, '#key-bend-download');
    await t.test('a Polish spreadsheet\'s class file: shown, its key and CSVs as the command writes them', () => {
      assert.equal(made.status, 0, made.stderr);
      assert.match(shown, /polska\.csv: liczba studentów 3/);
      assert.deepEqual(names, NAMES.slice(0, 3));
      assert.ok(cells.includes('350'), cells.join(' | '));
      assert.ok(classCsv.bytes.equals(fs.readFileSync(path.join(dir, 'polska.csv'))));
      const keyOf = (name) => fs.readFileSync(path.join(dir, 'key-pl', name));
      assert.ok(keyChannel.bytes.equals(keyOf('key-channel.csv')), keyChannel.bytes.toString());
      assert.ok(keyBend.bytes.equals(keyOf('key-bend.csv')), keyBend.bytes.toString());
      assert.match(keyChannel.bytes.toString(), /;[0-9]+,[0-9]+;/);
      assert.doesNotMatch(keyChannel.bytes.toString(), /,[^0-9]|[0-9]\.[0-9]/);
    });

    // A folder of hand-ins dropped: a folder per student, a subfolder in
    // one, a hidden file, a ZIP inside; the command on the same folder and
    // the class shown (the spreadsheet's: its verdicts in its convention).
    fs.writeFileSync(path.join(dir, 'class.csv'), three);
    assert.equal(classKit(['make', 'class.csv', '-o', 'key'], dir).status, 0);
    const reports = path.join(dir, 'key', 'reports');
    const own = (row, program) => fs.readFileSync(path.join(reports, fs.readdirSync(reports)
      .find((f) => f.startsWith(row + '-') && f.endsWith('-' + program + '.txt'))));
    const handed = path.join(dir, 'oddane');
    const put = (rel, bytes) => {
      fs.mkdirSync(path.dirname(path.join(handed, rel)), { recursive: true });
      fs.writeFileSync(path.join(handed, rel), bytes);
    };
    put('Kowalski Jan/kanal.txt', own('01', 'channel'));
    put('Kowalski Jan/poprawki/luk.txt', own('01', 'bend'));
    put('Kowalski Jan/.DS_Store', 'x');
    // Ewa sends Michał's report: the sender tells it.
    put('Wiśniewska Ewa_2002/raport.txt', own('03', 'channel'));
    put('Żółw Michał/notatki.txt', 'nic\n');
    execFileSync('python3', ['-c', 'import sys, zipfile\n' +
      'z = zipfile.ZipFile(sys.argv[1], "w", zipfile.ZIP_DEFLATED)\n' +
      'z.writestr("luk.txt", open(sys.argv[2], "rb").read())\n',
      path.join(handed, 'Żółw Michał', 'paczka.zip'), path.join(reports, fs.readdirSync(reports).find((f) => /^03-.*-bend\.txt$/.test(f)))]);
    const command = classKit(['check', 'polska.csv', 'oddane', '--csv', 'verdicts.csv'], dir);
    await dropPaths(page, '#reports-drop', [handed]);
    await page.waitForFunction(() => /Sprawdzone raporty/.test(document.getElementById('check-status').textContent),
                               { timeout: TIMEOUT_MS });
    const rows = await verdictRows(page);
    const verdicts = await downloads.download(page, '#verdicts-download');

    // A subfolder that cannot be read: walked by the page's own walk on a
    // tree of entries that fails as a barred folder fails (chromium reads
    // every folder a root-run test makes, so it is built in the page).
    const barred = await page.evaluate(() => {
      const file = (name, full) => ({ isDirectory: false, name, fullPath: full,
                                      file: (ok) => ok(new File(['nic\n'], name)) });
      const folder = (name, full, children, fails) => ({
        isDirectory: true, name, fullPath: full,
        createReader: () => {
          let given = false;
          return { readEntries: (ok, bad) => {
            if (fails) { bad(new DOMException('A requested file or directory could not be found', 'NotReadableError')); return; }
            const got = given ? [] : children;
            given = true;
            setTimeout(() => ok(got), 0);
          } };
        }
      });
      const tree = folder('paczka', '/paczka', [
        file('b.txt', '/paczka/b.txt'),
        folder('zamkniety', '/paczka/zamkniety', [], true),
        file('a.txt', '/paczka/a.txt')
      ]);
      return KtCheck.walkDropped([tree]).then((l) => {
        KtCheck.take(l);
        return l.map((h) => [h.name, h.unreadable ? 'unreadable' : 'file']);
      });
    });
    await page.waitForFunction((n) => document.querySelectorAll('#verdicts tbody tr').length === n,
                               { timeout: TIMEOUT_MS }, rows.length + 3);
    const afterBarred = await verdictRows(page);
    await t.test('a dropped folder is walked as class-kit check FOLDER walks it, senders and all', () => {
      assert.equal(command.status, 1, command.stderr);
      const want = fs.readFileSync(path.join(dir, 'verdicts.csv')).toString();
      assert.equal(verdicts.bytes.toString(), want);
      assert.deepEqual(rows.map((r) => r[0]), ['oddane/Kowalski Jan/kanal.txt', 'oddane/Kowalski Jan/poprawki/luk.txt',
                                               'oddane/Wiśniewska Ewa_2002/raport.txt',
                                               'oddane/Żółw Michał/notatki.txt', 'oddane/Żółw Michał/paczka.zip/luk.txt']);
      assert.deepEqual(rows.map((r) => r[2]), ['Kowalski Jan', 'Kowalski Jan', 'Wiśniewska Ewa', 'Żółw Michał', 'Żółw Michał']);
      assert.equal(rows[2][1], 'other-data');
    });
    await t.test('a subfolder that cannot be read is an unreadable row, in the walk\'s order', () => {
      assert.deepEqual(barred, [['paczka/a.txt', 'file'], ['paczka/b.txt', 'file'], ['paczka/zamkniety', 'unreadable']]);
      const row = afterBarred.find((r) => r[0] === 'paczka/zamkniety');
      assert.ok(row, afterBarred.map((r) => r[0]).join(' | '));
      assert.equal(row[1], 'unreadable');
      assert.deepEqual(problems, []);
    });
  } finally {
    await session.close();
  }
});
