// The typeset formulas of the worked solutions, the native build's
// (solution/formula_svg.cpp) and the page's (web/site/formulas.js), are what
// scripts/gen-formulas writes with the pinned MathJax from the TeX of
// channel/formulas.h and bend/formulas.h today: neither edited by hand nor
// left behind a changed formula, and the two hold the same pictures.
'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const zlib = require('node:zlib');
const { execFileSync } = require('node:child_process');

const top = path.resolve(__dirname, '../../..');
const FILES = ['solution/formula_svg.cpp', 'web/site/formulas.js'];

test('formulas: solution/formula_svg.cpp and web/site/formulas.js as scripts/gen-formulas writes them', () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'kt-formulas-'));
  try {
    fs.mkdirSync(path.join(dir, 'solution'));
    execFileSync(path.join(top, 'scripts/gen-formulas'), [dir]);
    for (const f of FILES)
      assert.ok(fs.readFileSync(path.join(dir, f), 'utf8') === fs.readFileSync(path.join(top, f), 'utf8'),
                f + ' differs from what scripts/gen-formulas writes: run it and commit');
    const written = fs.readFileSync(path.join(dir, FILES[0]), 'utf8');
    // One picture for each formula of the tables, each with its drawing.
    const tex = (t) => [...fs.readFileSync(path.join(top, t), 'utf8').matchAll(/R"\((.*?)\)"/g)];
    const count = tex('channel/formulas.h').length + tex('bend/formulas.h').length;
    assert.equal((written.match(/R"svg\(/g) || []).length, count);
    // The page's copy: every drawing of the native one, and its glyphs.
    const packed = /KT_FORMULAS_PACKED = '([^']*)'/.exec(fs.readFileSync(path.join(dir, FILES[1]), 'utf8'))[1];
    const page = JSON.parse(zlib.inflateRawSync(Buffer.from(packed, 'base64')).toString('utf8'));
    const bodies = [...written.matchAll(/R"svg\((.*?)\)svg"/g)].map((m) => m[1]);
    assert.deepEqual(Object.values(page.formulas).map((f) => f[4]), bodies);
    const ids = [...written.matchAll(/^    \{"([^"]+)", "/gm)].map((m) => m[1]);
    assert.deepEqual(Object.keys(page.glyphs), ids);
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
});
