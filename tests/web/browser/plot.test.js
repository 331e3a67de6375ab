// plot.js, the page's drawing module, against plot-report: for the reports
// of plot's fixtures, whole and cut off at every kind of place, the SVG of
// the latest design equals the last SVG page plot-report writes; bytes that
// are no report, or a report with nothing complete to draw, give no drawing.
// plot-report comes from the native build, plot.js from the site
// (tests/web/paths.js).
'use strict';
const { test } = require('node:test');
const assert = require('node:assert/strict');
const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');

const { TOP, SITE, nativeProgram, nativeEnv } = require('../paths.js');

const FIXTURES = path.join(TOP, 'tests/plot/fixtures');
const createPlot = require(path.join(SITE, 'plot.js'));
const { svgOfReport } = require(path.join(SITE, 'plot_call.js'));

// plot-report's last SVG page of the report, or null when it draws nothing.
function nativeLast(bytes, name) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'kt-plotjs-'));
  try {
    fs.writeFileSync(path.join(dir, name), bytes);
    try {
      execFileSync(nativeProgram('plot-report'), [path.join(dir, name), '--format', 'svg', '-o',
                   path.join(dir, 'out.svg')], { stdio: ['ignore', 'ignore', 'ignore'], env: nativeEnv('en') });
    } catch (e) {
      return null;  // nothing drawn
    }
    const pages = fs.readdirSync(dir).filter((f) => /^out(-\d+)?\.svg$/.test(f));
    const last = pages.sort((a, b) => (a.match(/\d+/) || [1])[0] - (b.match(/\d+/) || [1])[0]).pop();
    return fs.readFileSync(path.join(dir, last), 'utf8');
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

// The fixtures whole, cut off after the first third, in the middle and one
// byte short; bytes that are no report at all; a name that needs escaping.
const cases = [];
for (const f of fs.readdirSync(FIXTURES).filter((f) => f.endsWith('.txt')).sort()) {
  const bytes = fs.readFileSync(path.join(FIXTURES, f));
  cases.push([f + ' whole', bytes, f]);
  for (const cut of [Math.floor(bytes.length / 3), Math.floor(bytes.length / 2), bytes.length - 1])
    cases.push([`${f} cut at ${cut}`, bytes.subarray(0, cut), f]);
}
cases.push(['empty', Buffer.alloc(0), 'x']);
cases.push(['no report', Buffer.from('Ala ma kota\r\n<svg>\r\n'), 'x']);
cases.push(['UTF-8 instead of code page 852',
            Buffer.from(fs.readFileSync(path.join(FIXTURES, 'channel_q350.txt'), 'latin1'), 'utf8'), 'x']);
cases.push(['a name with markup', fs.readFileSync(path.join(FIXTURES, 'channel_q350.txt')), 'a<b>&"c"']);

test('plot.js draws what plot-report draws', async (t) => {
  const p = await createPlot();
  let drawn = 0;
  for (const [what, bytes, name] of cases) {
    await t.test(what, () => {
      const want = nativeLast(bytes, name);
      const got = svgOfReport(p, bytes, name);
      if (want === null) {
        assert.equal(got, '', 'plot-report draws nothing, plot.js must not either');
      } else {
        drawn++;
        assert.ok(got === want, 'the SVG differs from plot-report\'s');
      }
    });
  }
  // The cases hold drawings, not only refusals.
  assert.ok(drawn >= 8, `only ${drawn} of the cases were drawn at all`);
});
