// The computations alone, the same source (web/compute_bench.cpp --results)
// natively and in WebAssembly.  The channel's results, formed with the
// exponential, the logarithm and the square root, agree to the last bit.
// The bend's use sine, cosine and arc tangent, which come from different C
// libraries (glibc, musl) and may differ in the last bit: there the layouts
// must still have the same parts, and the figures the programs print agree
// (programs.test.js).
'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const path = require('node:path');
const { execFileSync } = require('node:child_process');

const top = path.resolve(__dirname, '../../..');
const native = path.resolve(process.env.KT_NATIVE || path.join(top, 'build'));
const webBuild = path.resolve(process.env.KT_WEB_BUILD || path.join(top, 'build-web/programs'));

function results(command, args) {
  return execFileSync(command, args, { encoding: 'utf8', timeout: 60000 }).split('\n').filter((l) => l !== '');
}

test('computations: channel bit for bit, bend layouts with the same parts', () => {
  const n = results(path.join(native, 'bench/compute_twin'), ['--results']);
  const w = results(process.execPath, ['--no-experimental-fetch', path.join(webBuild, 'compute_bench.js'), '--results']);
  const channel = (lines) => lines.filter((l) => l.startsWith('channel '));
  assert.equal(channel(n).length, 22);
  assert.deepEqual(channel(w), channel(n));
  // Parts per layout, in order.
  const layouts = (lines) => {
    const parts = [];
    for (const l of lines) {
      if (l.startsWith('bend ')) parts.push([l, 0]);
      else if (!l.startsWith('channel ')) parts[parts.length - 1][1] += 1;
    }
    return parts;
  };
  assert.equal(layouts(n).length, 90);
  assert.deepEqual(layouts(w), layouts(n));
});
