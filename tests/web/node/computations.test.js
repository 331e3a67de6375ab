// The computations alone, the same source (bench/web/compute_bench.cpp --results)
// natively and in WebAssembly.  Both builds take sine, cosine, arc tangent,
// exponential and logarithm from the project's own code (runtime/elementary.h),
// not from their C libraries (each build's own), and the square root is correctly
// rounded in both: every quantity of the channel and of every part of every
// bend layout agrees to the last bit, and so do the elementary functions
// over wide ranges of arguments.
'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { execFileSync } = require('node:child_process');

const { WEB_BENCH, nativeProgram } = require('../paths.js');

// The run's standard output goes to a file: node under a pipe drops what
// the pipe has not taken yet when the WebAssembly program exits.
function results(command, args) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'kt-computations-'));
  const file = path.join(dir, 'out');
  const fd = fs.openSync(file, 'w');
  try {
    execFileSync(command, args, { stdio: ['ignore', fd, 'inherit'], timeout: 60000 });
    return fs.readFileSync(file, 'utf8').split('\n').filter((l) => l !== '');
  } finally {
    fs.closeSync(fd);
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

// The lines of one run: the channel's, the bend layouts (a heading and its
// parts, each part nine hexadecimal doubles), the functions'.
function sections(lines) {
  const s = { channel: [], layouts: [], functions: [] };
  for (const l of lines) {
    if (l.startsWith('channel ')) s.channel.push(l);
    else if (l.startsWith('fn ')) s.functions.push(l);
    else if (l.startsWith('bend ')) s.layouts.push({ heading: l, parts: [] });
    else s.layouts[s.layouts.length - 1].parts.push(l);
  }
  return s;
}

const HEX_DOUBLE = /^-?0x[01](\.[0-9a-f]+)?p[+-]\d+$/;

test('computations: the channel, every bend layout and the elementary functions bit for bit', () => {
  const n = sections(results(nativeProgram('compute_twin'), ['--results']));
  const w = sections(results(process.execPath, ['--no-experimental-fetch', path.join(WEB_BENCH, 'compute_bench.js'), '--results']));

  // What the native run holds: 22 flows, 90 layouts of nine quantities a
  // part, nineteen runs of 2000 arguments of the functions.
  assert.equal(n.channel.length, 22);
  assert.equal(n.layouts.length, 90);
  for (const layout of n.layouts) {
    assert.ok(layout.parts.length > 1, layout.heading + ': no parts');
    for (const part of layout.parts) {
      const values = part.trim().split(' ');
      assert.equal(values.length, 9, layout.heading + ': ' + part);
      for (const v of values) assert.match(v, HEX_DOUBLE, layout.heading + ': ' + part);
    }
  }
  assert.equal(n.functions.length, 19);
  for (const f of n.functions) assert.equal(f.split(' ').length, 2 + 2 * 2000, f.slice(0, 40));

  assert.deepEqual(w.channel, n.channel);
  assert.deepEqual(w.layouts.map((l) => l.heading), n.layouts.map((l) => l.heading));
  // Each layout whole, and which ones differ if any do, with their first
  // differing part.
  const differing = [];
  n.layouts.forEach((layout, i) => {
    const other = w.layouts[i].parts;
    let at = layout.parts.findIndex((p, k) => other[k] !== p);
    if (at < 0 && other.length !== layout.parts.length) at = Math.min(other.length, layout.parts.length);
    if (at >= 0)
      differing.push(`${layout.heading}: part ${at}: native ${layout.parts[at]}, web ${other[at]}`);
  });
  assert.deepEqual(differing, [], `${differing.length} of ${n.layouts.length} layouts differ`);
  // The functions, argument by argument.
  n.functions.forEach((line, i) => {
    const a = line.split(' ');
    const b = w.functions[i].split(' ');
    assert.equal(b.length, a.length, a.slice(0, 2).join(' '));
    for (let k = 2; k < a.length; k += 2) {
      assert.equal(b[k], a[k], `${a[1]}: argument ${(k - 2) / 2}`);
      assert.equal(b[k + 1], a[k + 1], `${a[1]} of ${a[k]} (bits)`);
    }
  });
});
