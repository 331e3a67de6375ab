// kit.js, the teacher's page's module, against the native class-kit: vary
// for a table of spreads and seeds (the same seed, the same class), its
// refusals of the options and of the base row with the command's messages,
// make's files byte for byte (the drawings against plot-report's SVG), the
// class files the command refuses refused with its message, and check's
// verdicts as its CSV.  class-kit and plot-report come from the native
// build, kit.js from the site (tests/web/paths.js).
'use strict';
const { test } = require('node:test');
const assert = require('node:assert/strict');
const { spawnSync, execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');

const { SITE, nativeProgram, nativeEnv } = require('../paths.js');
const createKit = require(path.join(SITE, 'kit.js'));
const KtKitCall = require(path.join(SITE, 'kit_call.js'));

const BASE = 'student,Q,I,v1,b01,H1,m,d1,Akl,ALFAr,ALFAd,rm,l\n,350,0.3,1.2,80,3,2,2,0.5,0.8,0.9,100,600\n';
const NAMES = 'Kowalski Jan\nNowak Anna\nMichał <b>Żółw</b> "x"\nWiśniewska Ewa\r\nZając, Piotr\n';

function classKit(args, cwd) {
  // In English, as kit.js speaks with no catalogue handed over.
  const r = spawnSync(nativeProgram('class-kit'), args, { cwd, env: nativeEnv('en') });
  return { status: r.status, stdout: r.stdout, stderr: r.stderr.toString() };
}

// The command's message without its "class-kit: " and its hint to --help.
function message(stderr) {
  return stderr.trim().replace(/^class-kit: /, '').replace(/; see class-kit --help$/, '');
}

function tmp() {
  return fs.mkdtempSync(path.join(os.tmpdir(), 'kt-kitjs-'));
}

// The page's base row comes from the programs' tables: every required
// column with its example, which class-kit accepts as a base row.
test('kit.js offers the base row of the tables', async () => {
  const kit = await createKit();
  assert.equal(KtKitCall.baseExample(kit), BASE);
  const dir = tmp();
  try {
    fs.writeFileSync(path.join(dir, 'base.csv'), KtKitCall.baseExample(kit));
    fs.writeFileSync(path.join(dir, 'names.txt'), NAMES);
    const varied = classKit(['vary', 'base.csv', '--students', 'names.txt'], dir);
    assert.equal(varied.status, 0, varied.stderr);
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
});

test('kit.js gives what class-kit gives', async (t) => {
  const kit = await createKit();
  const dir = tmp();
  try {
    fs.writeFileSync(path.join(dir, 'base.csv'), BASE);
    fs.writeFileSync(path.join(dir, 'names.txt'), NAMES);

    // vary: accepted options give the command's class byte for byte; a
    // refused one gives its message.  The spread is read in the programs'
    // syntax, the seed as decimal digits up to 2^64 - 1: past that, blanks or
    // a plus sign are refused, by both alike.
    const options = [
      ['0.2', '1'], ['0.2', '7'], ['0', '7'], ['0.5', '123456789'], ['0.999', '18446744073709551615'],
      ['.25', '99999999999999999999'], ['2E-1', '+3'], ['0.2', ' 5'],
      ['1', '7'], ['-0.1', '7'], ['0,2', '7'], ['', '7'], ['nan', '7'],
      ['0.2', '-3'], ['0.2', '7x'], ['0.2', ''], ['0.2', '1.5']
    ];
    for (const [spread, seed] of options) {
      await t.test(`vary --spread "${spread}" --seed "${seed}"`, () => {
        const want = classKit(['vary', 'base.csv', '--students', 'names.txt', '--spread', spread, '--seed', seed], dir);
        const got = KtKitCall.vary(kit, BASE, NAMES, spread, seed);
        if (want.status === 0) {
          assert.equal(got.ok, true, got.error);
          assert.ok(Buffer.from(got.parts[0].bytes).equals(want.stdout), 'the class differs from the command\'s');
        } else {
          assert.equal(want.status, 2);
          assert.equal(got.ok, false);
          assert.equal(got.error, message(want.stderr));
        }
      });
    }
    const seven = classKit(['vary', 'base.csv', '--students', 'names.txt', '--seed', '7'], dir);
    const eight = classKit(['vary', 'base.csv', '--students', 'names.txt', '--seed', '8'], dir);
    await t.test('another seed, another class', () => assert.ok(!seven.stdout.equals(eight.stdout)));

    // Base rows and names the command refuses (the command names the base
    // file before a fault of the base row, the page has none).
    const bases = [
      ['no I', 'student,Q\n,1\n', NAMES],
      ['a comma for a point', BASE.replace('0.3', '0,3'), NAMES],
      ['no names', BASE, '\n'],
      ['two names alike in their first 15 characters', BASE, 'Abcdefghijklmno A\nAbcdefghijklmno B\n']
    ];
    for (const [what, base, names] of bases) {
      await t.test(`vary refuses ${what} as the command`, () => {
        fs.writeFileSync(path.join(dir, 'b.csv'), base);
        fs.writeFileSync(path.join(dir, 'n.txt'), names);
        const want = classKit(['vary', 'b.csv', '--students', 'n.txt'], dir);
        const got = KtKitCall.vary(kit, base, names, '0.2', '1');
        assert.equal(want.status, 2);
        assert.equal(got.ok, false);
        assert.equal(got.error, message(want.stderr).replace(/^b\.csv: /, ''));
      });
    }

    // make: every file of the key but the PDFs, and each drawing as
    // plot-report draws the report in SVG.
    fs.writeFileSync(path.join(dir, 'class.csv'), seven.stdout);
    const made = classKit(['make', 'class.csv', '-o', 'key', '--title', 'Ćwiczenie 3'], dir);
    await t.test('make: the key\'s files as the command\'s, the drawings as plot-report\'s', () => {
      assert.equal(made.status, 0, made.stderr);
      const reports = path.join(dir, 'key/reports');
      for (const f of fs.readdirSync(reports).filter((f) => f.endsWith('.txt')))
        execFileSync(nativeProgram('plot-report'), [path.join(reports, f), '--format', 'svg']);
      const want = {};
      (function walk(sub) {
        for (const e of fs.readdirSync(path.join(dir, 'key', sub), { withFileTypes: true })) {
          const p = sub ? sub + '/' + e.name : e.name;
          if (e.isDirectory()) walk(p);
          // The marker tells the command's key folder from others: no file of the key.
          else if (!p.endsWith('.pdf') && p !== '.class-kit-key') want[p] = fs.readFileSync(path.join(dir, 'key', p));
        }
      })('');
      const got = KtKitCall.make(kit, seven.stdout, 'Ćwiczenie 3');
      assert.equal(got.ok, true, got.error);
      const files = got.parts.filter((p) => p.name[0] !== '#');
      assert.deepEqual(files.map((p) => p.name).sort(), Object.keys(want).sort());
      for (const p of files) assert.ok(Buffer.from(p.bytes).equals(want[p.name]), p.name + ' differs');
      assert.equal(got.parts.filter((p) => p.name === '#handout').length, 5);
      const info = JSON.parse(KtKitCall.text(got.parts.find((p) => p.name === '#class').bytes));
      assert.deepEqual(info.students.map((s) => s.name),
                       ['Kowalski Jan', 'Nowak Anna', 'Michał <b>Żółw</b> "x"', 'Wiśniewska Ewa', 'Zając, Piotr']);
      assert.deepEqual(info.failures, []);
    });

    // Class files the command refuses, each with its message.
    const header = 'student,Q,I,v1,b01,H1,m,d1,Akl,ALFAr,ALFAd\n';
    const bad = [
      ['a comma for a point', header + 'Ala,350,0,3,1.2,80,3,2,2,0.5,0.8,0.9\n'],
      ['a word that is no number', header + 'Ala,350,x,1.2,80,3,2,2,0.5,0.8,0.9\n'],
      ['no student', header + ',350,0.3,1.2,80,3,2,2,0.5,0.8,0.9\n'],
      ['an unclosed quote', header + '"Ala,350,0.3,1.2,80,3,2,2,0.5,0.8,0.9\n'],
      ['no header', ''],
      ['bytes that are no UTF-8', header + 'Al\xff,350,0.3,1.2,80,3,2,2,0.5,0.8,0.9\n']
    ];
    for (const [what, csv] of bad) {
      await t.test(`make refuses a class file with ${what} as the command`, () => {
        const bytes = Buffer.from(csv, 'latin1');
        fs.writeFileSync(path.join(dir, 'bad.csv'), bytes);
        const want = classKit(['make', 'bad.csv', '-o', 'bad'], dir);
        const got = KtKitCall.make(kit, bytes, '');
        assert.equal(want.status, 2);
        assert.equal(got.ok, false);
        assert.equal('bad.csv: ' + got.error, message(want.stderr));
      });
    }

    // check: the key's own reports, one changed, one cut, and no report.
    await t.test('check: the verdicts as the command\'s CSV', () => {
      const key = path.join(dir, 'key/reports');
      const handed = path.join(dir, 'in');
      fs.mkdirSync(handed);
      const jan = fs.readFileSync(path.join(key, '01-kowalski-jan-channel.txt'));
      fs.writeFileSync(path.join(handed, 'jan.txt'), jan);
      fs.writeFileSync(path.join(handed, 'jan-q.txt'), Buffer.from(jan.toString('latin1').replace(/(Q {2}= +)\d+\.\d\d/, '$1460.00'), 'latin1'));
      fs.writeFileSync(path.join(handed, 'anna.txt'), fs.readFileSync(path.join(key, '02-nowak-anna-bend.txt')).subarray(0, 2000));
      fs.writeFileSync(path.join(handed, 'notes.txt'), 'Ala ma kota\n');
      const names = fs.readdirSync(handed).sort();
      const want = classKit(['check', '../class.csv', ...names, '--csv', '../verdicts.csv'], handed);
      assert.equal(want.status, 1, want.stderr);
      const got = KtKitCall.check(kit, seven.stdout,
                                  names.map((n) => ({ name: n, bytes: fs.readFileSync(path.join(handed, n)) })));
      assert.equal(got.ok, true, got.error);
      const csv = got.parts.find((p) => p.name === 'verdicts.csv');
      assert.equal(KtKitCall.text(csv.bytes), fs.readFileSync(path.join(dir, 'verdicts.csv'), 'utf8'));
      const verdicts = JSON.parse(KtKitCall.text(got.parts.find((p) => p.name === '#verdicts').bytes));
      assert.deepEqual(verdicts.map((v) => v.verdict).sort(), ['data-differ', 'incomplete', 'not-a-report', 'ok']);
    });
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
});
