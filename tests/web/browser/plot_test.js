// plot.js, the page's drawing module, against plot-report: for the reports
// of plot's fixtures, whole and cut off at every kind of place, the SVG of
// the latest design equals the last SVG page plot-report writes; bytes that
// are no report, or a report with nothing complete to draw, give no drawing.
//
//   node plot_test.js NATIVE_DIR      (NATIVE_DIR holds plot-report)
'use strict';
const assert = require('node:assert/strict');
const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');

const TOP = path.resolve(__dirname, '../../..');
const NATIVE = path.resolve(process.argv[2] || path.join(TOP, 'build-web/browser'));
const FIXTURES = path.join(TOP, 'tests/plot/fixtures');
const createPlot = require(path.join(TOP, 'build-web/site/plot.js'));
const { svgOfReport } = require(path.join(TOP, 'build-web/site/plot_call.js'));

// plot-report's last SVG page of the report, or null when it draws nothing.
function nativeLast(bytes, name) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'kt-plotjs-'));
  try {
    fs.writeFileSync(path.join(dir, name), bytes);
    try {
      execFileSync(path.join(NATIVE, 'plot-report'), [path.join(dir, name), '--format', 'svg', '-o',
                   path.join(dir, 'out.svg')], { stdio: ['ignore', 'ignore', 'ignore'] });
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

(async () => {
  const p = await createPlot();
  let passed = 0, failed = 0;
  const cases = [];
  for (const f of fs.readdirSync(FIXTURES).filter((f) => f.endsWith('.txt'))) {
    const bytes = fs.readFileSync(path.join(FIXTURES, f));
    cases.push([f + ' whole', bytes, f]);
    // Cut off after the first third, in the middle, and one byte short.
    for (const cut of [Math.floor(bytes.length / 3), Math.floor(bytes.length / 2), bytes.length - 1])
      cases.push([`${f} cut at ${cut}`, bytes.subarray(0, cut), f]);
  }
  cases.push(['empty', Buffer.alloc(0), 'x']);
  cases.push(['no report', Buffer.from('Ala ma kota\r\n<svg>\r\n'), 'x']);
  cases.push(['UTF-8 instead of code page 852',
              Buffer.from(fs.readFileSync(path.join(FIXTURES, 'channel_q350.txt'), 'latin1'), 'utf8'), 'x']);
  cases.push(['a name with markup', fs.readFileSync(path.join(FIXTURES, 'channel_q350.txt')), 'a<b>&"c"']);

  let drawn = 0;
  for (const [what, bytes, name] of cases) {
    try {
      const want = nativeLast(bytes, name);
      const got = svgOfReport(p, bytes, name);
      if (want === null) assert.equal(got, '', 'plot-report draws nothing, plot.js must not either');
      else {
        drawn++;
        assert.ok(got === want, 'the SVG differs from plot-report\'s');
      }
      passed++;
    } catch (e) {
      failed++;
      console.log(`FAIL plot.js: ${what}\n${e.message}`);
    }
  }
  if (drawn < 8) {
    failed++;
    console.log(`FAIL plot.js: only ${drawn} of the cases were drawn at all`);
  }
  console.log(`plot.js: ${drawn} drawings compared`);
  console.log(`plot.js: ${passed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
})();
