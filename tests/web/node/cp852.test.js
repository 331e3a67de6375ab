// The two code page 852 tables, the programs' (runtime/cp852_table.cpp) and
// the page's (web/site/cp852.js), are both what scripts/gen-cp852 writes
// from iconv today: neither has been edited by hand or left behind.
'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { execFileSync } = require('node:child_process');

const top = path.resolve(__dirname, '../../..');
const TABLES = ['runtime/cp852_table.cpp', 'web/site/cp852.js'];

test('cp852: both tables as scripts/gen-cp852 writes them, the same 128 characters', () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'kt-cp852-'));
  try {
    for (const t of TABLES) fs.mkdirSync(path.join(dir, path.dirname(t)), { recursive: true });
    execFileSync(path.join(top, 'scripts/gen-cp852'), [dir]);
    for (const t of TABLES) {
      assert.ok(fs.readFileSync(path.join(dir, t)).equals(fs.readFileSync(path.join(top, t))),
                t + ' differs from what scripts/gen-cp852 writes');
    }
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
  // The page's table is the programs' one, character for character.
  const codes = (t) => (fs.readFileSync(path.join(top, t), 'utf8').match(/0x[0-9a-f]{4}\b/g) || []);
  const js = codes('web/site/cp852.js');
  assert.equal(js.length, 128);
  assert.deepEqual(js, codes('runtime/cp852_table.cpp'));
  assert.equal(js[0xA5 - 128], '0x0105');  // ą
  assert.equal(js[0x9D - 128], '0x0141');  // Ł
});
