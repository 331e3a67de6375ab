// The typeset formulas of the worked solutions (solution/formula_svg.cpp) are
// what scripts/gen-formulas writes with the pinned MathJax from the TeX of
// channel/formulas.h and bend/formulas.h today: neither edited by hand nor
// left behind a changed formula.
'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { execFileSync } = require('node:child_process');

const top = path.resolve(__dirname, '../../..');
const FILE = 'solution/formula_svg.cpp';

test('formulas: solution/formula_svg.cpp as scripts/gen-formulas writes it', () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'kt-formulas-'));
  try {
    fs.mkdirSync(path.join(dir, 'solution'));
    execFileSync(path.join(top, 'scripts/gen-formulas'), [dir]);
    const written = fs.readFileSync(path.join(dir, FILE), 'utf8');
    assert.ok(written === fs.readFileSync(path.join(top, FILE), 'utf8'),
              FILE + ' differs from what scripts/gen-formulas writes: run it and commit');
    // One picture for each formula of the tables, each with its drawing.
    const tex = (t) => [...fs.readFileSync(path.join(top, t), 'utf8').matchAll(/R"\((.*?)\)"/g)];
    const count = tex('channel/formulas.h').length + tex('bend/formulas.h').length;
    assert.equal((written.match(/R"svg\(/g) || []).length, count);
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
});
