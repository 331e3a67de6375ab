// The web edition's speed in headless chromium, each figure beside the
// least the same work costs there, measured side by side in one run:
//   start-up: the page opened to channel's first prompt, beside a page that
//     loads xterm.js and writes one line;
//   typing: a key at channel's student-name prompt to its echo (xterm.js's
//     onData to the write callback of the echo), median of 200 keys, beside
//     a page whose onData writes the key back;
//   the bytes of the whole site (the students' page and the teacher's),
//   beside 1.5 MiB;
//   a pasted session: bend with a first layout, then 50 layouts and the end
//     pasted at once, from the paste to the end of the run with the whole
//     report in its panel (median of 3 pages), beside the native bend with
//     the same keys in a pseudo-terminal (bench/web/paste_twin.cpp, median
//     of 5 runs), when PASTE_TWIN and BEND are given.
// Prints the rows in the form of scripts/bench's table.
//
//   node bench/web/page_bench.js [SITE [PASTE_TWIN BEND]]
'use strict';
const fs = require('fs');
const path = require('path');
const { execFileSync } = require('child_process');
const { TOP, serve, launch } = require('./chromium');

const SITE = path.resolve(process.argv[2] || path.join(TOP, 'build-web/site'));
const PASTE_TWIN = process.argv[3] || null;
const BEND = process.argv[4] || null;
const PASTED_LAYOUTS = 50;
const PASTES = 3;
const STARTS = 15;      // page loads of each kind
const KEYS = 200;       // keys of each kind
const BLOCK = 20;       // keys typed on one page before turning to the other
const PROMPT = 'Podaj nazwe zbioru wyników:';

function median(values) {
  const v = values.slice().sort((a, b) => a - b);
  const n = v.length;
  return n % 2 ? v[(n - 1) / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Milliseconds from the start of the navigation to the frame that shows text.
async function shownAfter(page, url, text) {
  await page.goto(url, { waitUntil: 'domcontentloaded' });
  const handle = await page.waitForFunction((t) => {
    const rows = document.querySelectorAll('#terminal .xterm-rows > div');
    for (const r of rows) if (r.textContent.includes(t)) return performance.now();
    return false;
  }, { polling: 'raf', timeout: 30000 }, text);
  return handle.jsonValue();
}

function installTiming(page) {
  return page.evaluateOnNewDocument(() => {
    window.ktTiming = {
      pending: null, samples: [],
      key(t) { this.pending = t; },
      written(t) {
        if (this.pending === null) return;
        this.samples.push(t - this.pending);
        this.pending = null;
      }
    };
  });
}

// Types keys alternately 'a' and Backspace, each after the echo of the one
// before; returns the page's samples so far.
async function typeKeys(page, count, first) {
  await page.bringToFront();
  for (let k = 0; k < count; k++) {
    const before = await page.evaluate(() => window.ktTiming.samples.length);
    await page.keyboard.press((first + k) % 2 === 0 ? 'a' : 'Backspace');
    await page.waitForFunction((n) => window.ktTiming.samples.length > n, { timeout: 10000 }, before);
  }
}

async function waitText(page, text) {
  await page.waitForFunction((t) => Array.from(document.querySelectorAll('#terminal .xterm-rows > div'))
    .some((r) => r.textContent.includes(t)), { timeout: 30000 }, text);
  await new Promise((r) => setTimeout(r, 200));
}

// One pasted session in a fresh page: the milliseconds from the paste to
// the frame that shows the run's end with the report's size bytes in its
// panel (the size of the native report).
async function pastedSession(b, origin, size) {
  const page = await b.newPage();
  await page.goto(origin + '/index.html?program=bend');
  const paste = (text) => page.evaluate((t) => {
    const data = new DataTransfer();
    data.setData('text/plain', t);
    document.querySelector('#terminal .xterm-helper-textarea')
      .dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
  }, text);
  await waitText(page, 'Nazwa zbioru wyników:');
  await paste('many\r');
  await waitText(page, 'wybierz opcje');
  await paste('d\r100\r600\r');
  await waitText(page, 'nacisnij ENTER');
  await paste('\r');
  await waitText(page, 'wybierz opcje');
  await page.evaluate((n) => {
    window.ktPasted = new Promise((resolve) => {
      const start = performance.now();
      const frame = () => {
        const ended = /zakończył się/.test(document.getElementById('status').textContent);
        if (ended && document.getElementById('report-info').textContent.includes(', ' + n + ' B.'))
          resolve(performance.now() - start);
        else requestAnimationFrame(frame);
      };
      requestAnimationFrame(frame);
    });
  }, size);
  await paste('o\rd\r100\r600\r\r'.repeat(PASTED_LAYOUTS) + 'o\rk\r');
  const ms = await page.evaluate(() => window.ktPasted);
  await page.close();
  return ms;
}

function siteBytes(dir) {
  let n = 0;
  for (const e of fs.readdirSync(dir, { withFileTypes: true })) {
    const p = path.join(dir, e.name);
    n += e.isDirectory() ? siteBytes(p) : fs.statSync(p).size;
  }
  return n;
}

function pad(text, width, left) {
  text = String(text);
  return left ? text.padEnd(width) : text.padStart(width);
}
function row(figure, ours, limit, ratio, goal) {
  return pad(figure, 26, true) + pad(ours, 12) + pad(limit, 12) + pad(ratio.toFixed(2), 8) +
         pad(goal.toFixed(2), 7);
}

async function main() {
  // Cross-origin isolated, so that performance.now() counts in microseconds
  // rather than in tenths of a millisecond.
  const { server, origin } = await serve(SITE, { '/bench/': path.join(TOP, 'bench/web') }, {
    'cross-origin-opener-policy': 'same-origin', 'cross-origin-embedder-policy': 'require-corp'
  });
  const chromium = await launch();
  try {
    const b = chromium.browser;
    // Start-up, alternately, a fresh page each time.
    const ours = [], least = [];
    for (let k = 0; k < STARTS; k++) {
      for (const [url, into] of [[origin + '/index.html?program=channel', ours],
                                 [origin + '/bench/minimal_start.html', least]]) {
        const page = await b.newPage();
        into.push(await shownAfter(page, url, PROMPT));
        await page.close();
      }
    }

    // Typing: both pages open, typed in blocks in turn.
    const page = await b.newPage();
    await installTiming(page);
    await page.goto(origin + '/index.html?program=channel');
    await waitText(page, PROMPT);
    await page.keyboard.type('wyn1');
    await page.keyboard.press('Enter');
    await waitText(page, 'wybierz opcje');
    await page.keyboard.type('d');
    await page.keyboard.press('Enter');
    await waitText(page, 'Nazwisko studenta:');
    await page.evaluate(() => { window.ktTiming.samples = []; });
    const echo = await b.newPage();
    await installTiming(echo);
    await echo.goto(origin + '/bench/minimal_echo.html');
    await waitText(echo, 'Nazwisko studenta:');
    for (let typed = 0; typed < KEYS; typed += BLOCK) {
      await typeKeys(page, BLOCK, typed);
      await typeKeys(echo, BLOCK, typed);
    }
    const oursKeys = await page.evaluate(() => window.ktTiming.samples);
    const leastKeys = await echo.evaluate(() => window.ktTiming.samples);

    // The pasted session, and its native twin.
    const pasted = [];
    let twin = null;
    if (PASTE_TWIN && BEND) {
      const said = execFileSync(PASTE_TWIN, [BEND, String(PASTED_LAYOUTS), '5'], { encoding: 'utf8' });
      twin = { ms: Number(/paste_ms (\S+)/.exec(said)[1]), size: Number(/report_bytes (\d+)/.exec(said)[1]) };
      for (let k = 0; k < PASTES; k++) pasted.push(await pastedSession(b, origin, twin.size));
    }

    const bytes = siteBytes(SITE);
    const ms = (x) => x.toFixed(1) + ' ms';
    const us = (x) => (x * 1000).toFixed(0) + ' us';
    if (!(await page.evaluate(() => window.crossOriginIsolated)))
      console.error('page_bench: not cross-origin isolated; key times in steps of 0.1 ms');
    const start = [median(ours), median(least)];
    const key = [median(oursKeys), median(leastKeys)];
    console.log(pad('web, headless chromium', 26, true) + pad('ours', 12) + pad('limit', 12) +
                pad('ratio', 8) + pad('goal', 7));
    console.log(row('page to first prompt', ms(start[0]), ms(start[1]), start[0] / start[1], 1.5));
    console.log(row('key to echo, median 200', us(key[0]), us(key[1]), key[0] / key[1], 1.5));
    console.log(row('bytes of the site', (bytes / 1024).toFixed(0) + ' KiB', '1536 KiB',
                    bytes / (1536 * 1024), 1.0));
    if (twin) {
      const page = median(pasted);
      console.log(row(`paste of ${PASTED_LAYOUTS} bend layouts`, ms(page), ms(twin.ms), page / twin.ms, 10));
    }
    console.log(`\nlimits: a page that loads xterm.js and writes one line (${STARTS} loads each,\n` +
                'medians); a page whose onData writes the key back (200 keys each, a and\n' +
                'Backspace in turn, medians of onData to the write callback of the echo).');
    if (twin) {
      console.log(`paste: the page (${PASTES} pages, median) beside the native bend with the same keys\n` +
                  '(5 runs, median), from the paste to the end of the run with the whole report\n' +
                  `(${twin.size} B) in the page's panel.`);
    }
    if (oursKeys.length !== KEYS || leastKeys.length !== KEYS)
      throw new Error(`echoes counted: ${oursKeys.length} and ${leastKeys.length} of ${KEYS}`);
  } finally {
    await chromium.close();
    server.close();
  }
}

main().catch((e) => {
  console.error('page_bench: ' + (e.stack || e));
  process.exit(1);
});
