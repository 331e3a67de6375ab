// The page in a real browser: a whole channel session and a whole bend
// session typed on the keyboard, the terminal's rows against the native
// program's for the same keys, the downloaded report against the native
// report, the drawing against plot-report's SVG of that report, the stored
// reports after a reload, the break key and a new run, a fatal stop, the
// question before a reload during a run, a new run's drawing while the run
// before still waits for the drawing module, and a request log that holds
// the page's own origin alone and none of the teacher's page.  The native programs and native_screen come from the native
// build, the site from build-web/site (tests/web/paths.js).
//
//   node --test tests/web/browser/
'use strict';
const { test } = require('node:test');
const assert = require('node:assert/strict');
const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { serve, launch, saveDownloads } = require('../../../bench/web/chromium');
const { SITE, nativeProgram, nativeEnv } = require('../paths.js');
const {
  TIMEOUT_MS, sleep, keyScript, screenRows, waitScreen, waitStatus, drawingShown, play
} = require('./page.js');

// Each check is a subtest of the one test: a failing one is reported and
// the session goes on to the next.
let context = null;
function check(name, fn) {
  return context.test(name, fn);
}

// Downloads go to a folder of the test's own (see main).
let downloads = null;
function download(page, selector) {
  return downloads.download(page, selector);
}

function diffRows(want, got) {
  const lines = [];
  for (let k = 0; k < Math.max(want.length, got.length); k++) {
    if (want[k] !== got[k]) lines.push(`row ${k + 1}: native <${want[k]}>\n        page   <${got[k]}>`);
  }
  return lines.join('\n');
}

// ---- One session: native first, then the page ------------------------------

async function session(page, origin, program) {
  const native = fs.mkdtempSync(path.join(os.tmpdir(), 'kt-native-'));
  execFileSync(nativeProgram('native_screen'), [nativeProgram(program), keyScript(program), native],
               { stdio: ['ignore', 'inherit', 'inherit'] });
  const status = await play(page, origin, program, async (shot) => {
    const got = await screenRows(page);
    const want = fs.readFileSync(path.join(native, shot + '.rows'), 'utf8').split('\n').slice(0, -1);
    await check(`${program}: screen "${shot}" as the native program's`, () => {
      assert.equal(got.length, 25);
      assert.ok(got.join('\n') === want.join('\n'), diffRows(want, got));
    });
  });
  const result = {
    report: fs.readFileSync(path.join(native, 'report')),
    status,
    nativeStatus: fs.readFileSync(path.join(native, 'status'), 'utf8').trim()
  };
  fs.rmSync(native, { recursive: true, force: true });
  return result;
}

// The SVG plot-report writes for the report bytes under the name.
function nativeSvg(bytes, name) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'kt-plot-'));
  const report = path.join(dir, name);
  fs.writeFileSync(report, bytes);
  execFileSync(nativeProgram('plot-report'), [report, '--format', 'svg', '-o', path.join(dir, 'out.svg')],
               { env: nativeEnv('pl') });
  const svg = fs.readFileSync(path.join(dir, 'out.svg'));
  fs.rmSync(dir, { recursive: true, force: true });
  return svg;
}

function utf8OfCp852(bytes) {
  return execFileSync('iconv', ['-f', 'CP852', '-t', 'UTF-8'], { input: bytes }).toString('utf8')
    .replace(/\r\n/g, '\n');
}

// The report panel, the report's download and the drawing after a session.
async function checkReportAndDrawing(page, program, run, want) {
  await check(`${program}: the end of the run with its status`, () => {
    assert.equal(run.nativeStatus, 'exit 0');
    assert.match(run.status, /stanem 0\b/);
  });
  const link = await page.$eval('#report-download', (a) => ({ name: a.download, hidden: a.hidden }));
  const saved = await download(page, '#report-download');
  const bytes = saved.bytes;
  const text = await page.$eval('#report-text', (e) => e.textContent);
  await check(`${program}: the report's download, its bytes and its name`, () => {
    assert.equal(link.hidden, false);
    assert.equal(link.name, want.download);
    assert.equal(saved.name, want.download);
    assert.ok(bytes.equals(run.report), `page ${bytes.length} bytes, native ${run.report.length}`);
  });
  await check(`${program}: the report shown as text from code page 852`, () => {
    assert.equal(text, utf8OfCp852(run.report));
    for (const s of want.texts) assert.ok(text.includes(s), s);
  });

  await drawingShown(page);
  const drawing = await page.$eval('#drawing-download', (a) => a.download);
  const svgSaved = await download(page, '#drawing-download');
  const svg = svgSaved.bytes;
  await check(`${program}: the drawing is plot-report's SVG of the report, sized in mm`, () => {
    assert.equal(drawing, want.drawing);
    assert.equal(svgSaved.name, want.drawing);
    assert.ok(svg.equals(nativeSvg(run.report, want.name)), 'the SVG differs from plot-report\'s');
    assert.match(svg.toString(), /<svg [^>]*width="\d+(\.\d+)?mm" height="\d+(\.\d+)?mm"/);
  });
  return svg.toString();
}

async function listed(page) {
  await page.waitForFunction(() => !document.getElementById('stored').hidden, { timeout: TIMEOUT_MS });
  return page.$$eval('#stored tbody tr', (rows) => rows.map((r) => ({
    cells: Array.from(r.cells, (c) => c.textContent),
    download: r.querySelector('a').download
  })));
}

async function main() {
  const { server, origin } = await serve(SITE);
  const chromium = await launch();
  downloads = await saveDownloads(chromium.browser);
  const requests = [];
  const problems = [];
  try {
    const page = await chromium.browser.newPage();
    await page.setViewport({ width: 1500, height: 1050 });
    page.on('request', (r) => requests.push(r.url()));
    page.on('console', (m) => { if (m.type() === 'error') problems.push(m.text()); });
    page.on('pageerror', (e) => problems.push(e.message));
    // The question before leaving a running program: answered yes, unless a
    // test wants it answered no.
    const dialogs = [];
    let stay = false;
    page.on('dialog', async (d) => {
      dialogs.push(d.type());
      if (stay) await d.dismiss();
      else await d.accept();
    });

    // channel, then bend.
    const channel = await session(page, origin, 'channel');
    await checkReportAndDrawing(page, 'channel', channel, {
      name: 'wyn1', download: 'wyn1', drawing: 'wyn1.svg',
      texts: ['Żółw <i>&amp;', 'WYNIKI - koryto po regulacji']
    });
    // The panel holds the report's text in blocks of the page's own (spans
    // with text alone): no element comes of the report's characters.
    const markup = await page.$eval('#report-text', (e) => Array.from(e.querySelectorAll('*'),
      (el) => el.tagName + (el.children.length ? ' with elements' : '')).filter((t) => t !== 'SPAN'));
    await check('channel: markup in the report stays text', () => assert.deepEqual(markup, []));

    const bend = await session(page, origin, 'bend');
    const svg = await checkReportAndDrawing(page, 'bend', bend, {
      name: 'c:luk1.txt', download: 'c_luk1.txt', drawing: 'c_luk1.svg', texts: ['kat fim=']
    });
    const parts = (bend.report.toString('latin1').match(/kat fim=/g) || []).length;
    const points = (svg.match(/<circle [^>]*r="0\.55" fill="#000000"/g) || []).length;
    await check('bend: one point of the drawing per part, and the apex', () => {
      assert.ok(parts > 10, `${parts} parts`);
      assert.equal(points, parts + 1);
    });

    // Download names: the characters Windows refuses become "_", the rest
    // stays.  Stored by hand, as the page stores a closed section.
    const names = [
      ['c:luk1.txt', 'c_luk1.txt'],
      ['a\\b/c:d*e?f"g<h>i|j', 'a_b_c_d_e_f_g_h_i_j'],
      ['łuk ść.txt', 'łuk ść.txt'],
      ['wyn1', 'wyn1']
    ];
    await page.evaluate((list) => new Promise((resolve, reject) => {
      const open = indexedDB.open('river-training-reports', 1);
      open.onsuccess = () => {
        const t = open.result.transaction('reports', 'readwrite');
        list.forEach(([name], k) => t.objectStore('reports').put({
          key: 'names|' + k, program: 'names', name, started: '2000-01-01T00:00:0' + k + '.000Z',
          size: 1, bytes: new Uint8Array([65])
        }));
        t.oncomplete = () => { open.result.close(); resolve(); };
        t.onerror = () => reject(t.error);
      };
      open.onerror = () => reject(open.error);
    }), names);

    // After a reload both reports are listed, each with its bytes.
    await page.reload();
    const all = await listed(page);
    const rows = all.filter((r) => r.cells[0] !== 'names');
    await check('download names of stored reports', () => {
      const got = all.filter((r) => r.cells[0] === 'names').map((r) => [r.cells[1], r.download]);
      assert.deepEqual(got.sort(), names.slice().sort());
    });
    for (let k = 0; k < names.length; k++) {
      const row = '#stored tbody tr[data-key="names|' + k + '"]';
      await page.click(row + ' button');
      await page.waitForFunction((sel) => !document.querySelector(sel), { timeout: TIMEOUT_MS }, row);
    }
    await check('a reload lists the stored reports: program, name, time, size', () => {
      const byName = Object.fromEntries(rows.map((r) => [r.cells[1], r]));
      assert.deepEqual(Object.keys(byName).sort(), ['c:luk1.txt', 'wyn1']);
      assert.equal(byName.wyn1.cells[0], 'channel');
      assert.equal(byName.wyn1.cells[3], channel.report.length + ' B');
      assert.equal(byName['c:luk1.txt'].cells[0], 'bend');
      assert.equal(byName['c:luk1.txt'].cells[3], bend.report.length + ' B');
      assert.equal(byName['c:luk1.txt'].download, 'c_luk1.txt');
      assert.match(byName.wyn1.cells[2], /\d/);
    });
    const storedBend = (await download(page, '#stored tbody tr:has(a[download="c_luk1.txt"]) a')).bytes;
    await check('a stored report downloads with the bytes of the native report', () => {
      assert.ok(storedBend.equals(bend.report));
    });
    await page.click('#stored tbody tr:has(a[download="wyn1"]) button');
    await page.waitForFunction(() => document.querySelectorAll('#stored tbody tr').length === 1,
                               { timeout: TIMEOUT_MS }).catch(() => {});
    const left = await page.$$eval('#stored tbody tr td:nth-child(2)', (t) => t.map((e) => e.textContent));
    await check('the delete button removes that report alone', () => assert.deepEqual(left, ['c:luk1.txt']));

    // The break key at a prompt: ^C, status 255; Enter starts a new run.
    await page.goto(origin + '/index.html?program=channel');
    await waitScreen(page, 'Podaj nazwe zbioru');
    await page.keyboard.type('wyn2');
    await page.keyboard.press('Enter');
    await waitScreen(page, 'wybierz opcje');
    // A reload during a run asks first; dismissed, the page stays.
    dialogs.length = 0;
    stay = true;
    await page.reload({ timeout: 3000 }).catch(() => {});
    stay = false;
    const stillThere = (await screenRows(page)).join('\n');
    await check('a reload during a run asks first', () => {
      assert.deepEqual(dialogs, ['beforeunload']);
      assert.ok(stillThere.includes('wybierz opcje'), stillThere);
    });
    await page.keyboard.down('Control');
    await page.keyboard.press('c');
    await page.keyboard.up('Control');
    const broken = await waitStatus(page, /zakończył się ze stanem/);
    const brokenRows = await screenRows(page);
    await check('Ctrl-C ends the run with 255 and shows ^C', () => {
      assert.match(broken, /stanem 255\b/);
      assert.ok(brokenRows.some((r) => r.includes('^C')), brokenRows.join('\n'));
    });
    await page.keyboard.press('Enter');
    await waitScreen(page, 'Podaj nazwe zbioru');
    const again = await page.$eval('#status', (e) => e.textContent);
    await check('Enter after the end starts the program again', () => assert.match(again, /działa/));

    // A fatal stop in the new run: "1,5" at a number prompt; its message on
    // the terminal, the status 106.
    await page.keyboard.type('wyn3');
    await page.keyboard.press('Enter');
    await waitScreen(page, 'wybierz opcje');
    await page.keyboard.type('d');
    await page.keyboard.press('Enter');
    await waitScreen(page, 'Nazwisko studenta:');
    await page.keyboard.type('Ala');
    await page.keyboard.press('Enter');
    await page.keyboard.type('1,5');
    await page.keyboard.press('Enter');
    const fatal = await waitStatus(page, /zakończył się ze stanem/);
    // xterm.js draws what it was given a little later than the status line.
    const fatalRows = await waitScreen(page, 'Runtime error').catch((e) => [e.message]);
    await check('a fatal stop shows its message on the terminal and ends with 106', () => {
      assert.match(fatal, /stanem 106\b/);
      assert.ok(fatalRows.some((r) => /^Runtime error 106 at [0-9A-F]{4}:[0-9A-F]{4}!$/.test(r)),
                fatalRows.join('\n'));
    });

    await check('the page asked for nothing beyond its own origin', () => {
      const foreign = requests.filter((u) => !u.startsWith(origin + '/') && !/^(data|blob):/.test(u));
      assert.deepEqual(foreign, []);
      assert.ok(requests.some((u) => u.startsWith(origin + '/channel.js')));
    });
    await check('no script error and no refusal of the page\'s policy', () => assert.deepEqual(problems, []));
    const teacherLink = await page.$eval('a[href="teacher.html"]', (a) => a.textContent).catch((e) => e.message);
    await check('the students\' page links to the teacher\'s and loads none of its files', () => {
      // vendor/fflate.js is both pages': it inflates plot.js and the formulas here.
      const teachers = /\/(teacher\.html|teacher\.css|kit\.js|kit_call\.js|class\.js|check\.js)$/;
      assert.deepEqual(requests.filter((u) => teachers.test(new URL(u).pathname)), []);
      assert.equal(teacherLink, 'Dla prowadzącego');
    });

    // A new run while the run before still waits for the drawing module:
    // the new run's report is drawn all the same.  plot.js is held back
    // until the second run has closed its section.
    const held = await chromium.browser.newPage();
    const heldProblems = [];
    held.on('pageerror', (e) => heldProblems.push(e.message));
    held.on('dialog', (d) => d.accept());
    await held.setRequestInterception(true);
    let plotRequest = null;
    held.on('request', (r) => {
      if (new URL(r.url()).pathname === '/plot.js' && plotRequest === null) plotRequest = r;
      else r.continue();
    });
    // A bend run through option o: its report holds every part.
    const bendSection = async (name) => {
      await waitScreen(held, 'Nazwa zbioru wyników:');
      await held.keyboard.type(name);
      await held.keyboard.press('Enter');
      await waitScreen(held, 'wybierz opcje');
      await held.keyboard.type('d');
      await held.keyboard.press('Enter');
      await waitScreen(held, 'rm=');
      await held.keyboard.type('100');
      await held.keyboard.press('Enter');
      await held.keyboard.type('600');
      await held.keyboard.press('Enter');
      await waitScreen(held, 'nacisnij ENTER');
      await held.keyboard.press('Enter');
      await waitScreen(held, 'wybierz opcje');
      await held.keyboard.type('o');
      await held.keyboard.press('Enter');
      await held.waitForFunction((n) => document.getElementById('report-info').textContent.includes(n) &&
                                        document.getElementById('report-text').textContent.includes('kat fim='),
                                 { timeout: TIMEOUT_MS }, name);
    };
    await held.goto(origin + '/index.html?program=bend');
    await bendSection('luk5');
    const plotAsked = plotRequest !== null;
    await held.click('button.program[data-program="bend"]');
    await bendSection('luk6');
    if (plotRequest) await plotRequest.continue();
    const drawnFor = await held.waitForFunction(
      () => /luk/.test(document.getElementById('drawing-info').textContent) &&
            document.getElementById('drawing-info').textContent,
      { timeout: 5000 }).then((h) => h.jsonValue(), () => held.$eval('#drawing-info', (e) => e.textContent));
    await check('a run begun while the drawing module loads for the run before gets its drawing', () => {
      assert.equal(plotAsked, true, 'plot.js was not asked for after the first section');
      assert.equal(drawnFor, 'Rysunek z raportu c:luk6.txt.');
      assert.deepEqual(heldProblems, []);
    });
    await held.close();

    // Opened from a folder: file:// as a student would.
    const local = await chromium.browser.newPage();
    const localProblems = [];
    local.on('pageerror', (e) => localProblems.push(e.message));
    await local.goto('file://' + path.join(SITE, 'index.html') + '?program=bend');
    const fromFolder = await waitScreen(local, 'Nazwa zbioru wyników:').then(() => true, (e) => e.message);
    // A closed section is stored there too.
    await local.keyboard.type('luk9');
    await local.keyboard.press('Enter');
    await waitScreen(local, 'wybierz opcje');
    await local.keyboard.type('d');
    await local.keyboard.press('Enter');
    await waitScreen(local, 'rm=');
    await local.keyboard.type('100');
    await local.keyboard.press('Enter');
    await local.keyboard.type('600');
    await local.keyboard.press('Enter');
    const storedThere = await listed(local).then((r) => r.map((x) => x.cells[1]), (e) => e.message);
    await check('the page works opened from a folder (file://), storage included', () => {
      assert.equal(fromFolder, true);
      assert.deepEqual(storedThere, ['c:luk9.txt']);
      assert.deepEqual(localProblems, []);
    });
  } finally {
    await chromium.close();
    server.close();
    downloads.remove();
  }
}

test('the page in chromium against the native programs', { timeout: 10 * 60 * 1000 }, async (t) => {
  context = t;
  await main();
});
