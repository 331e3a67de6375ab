// Both pages for a student or a teacher who uses a screen reader or the
// keyboard alone, in Debian's chromium: the terminal's screen in the
// accessibility tree and each prompt of a whole channel session announced
// (throttled, the typed echo not repeated), Tab and Shift+Tab leaving the
// terminal before, during and after a run, the skip links, axe-core with no
// violation in every state of both pages (the teacher's in English too),
// focus rings of at least 3:1, the status messages in live regions, the
// teacher's key links, tables and handouts named, and a whole session of
// each page with keys alone.
// axe-core comes from web/node_modules (a test dependency: the site never
// ships it) and is evaluated in the page by the test.
//
//   node --test tests/web/browser/access.test.js
'use strict';
const { test } = require('node:test');
const assert = require('node:assert/strict');
const { spawnSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { TOP, serve, launch, saveDownloads } = require('../../../bench/web/chromium');
const { SITE, nativeProgram, nativeEnv } = require('../paths.js');
const { TIMEOUT_MS, sleep, screenRows, waitScreen, waitStatus, drawingShown, playKeys, play } = require('./page.js');

const AXE = fs.readFileSync(path.join(TOP, 'web/node_modules/axe-core/axe.min.js'), 'utf8');

async function withBrowser(fn, lang) {
  const { server, origin } = await serve(SITE);
  const chromium = await launch({ lang });
  const downloads = await saveDownloads(chromium.browser);
  try {
    await fn(chromium.browser, origin, downloads);
  } finally {
    downloads.remove();
    await chromium.close();
    server.close();
  }
}

async function newPage(browser, problems) {
  const page = await browser.newPage();
  await page.setViewport({ width: 1500, height: 1050 });
  page.on('pageerror', (e) => problems.push(e.message));
  page.on('console', (m) => { if (m.type() === 'error') problems.push(m.text()); });
  page.on('dialog', (d) => d.accept());
  return page;
}

// ---- What assistive technology gets ------------------------------------------

// The violations axe-core finds in the page as it is now, one line each.
async function axeViolations(page) {
  if (!(await page.evaluate(() => typeof window.axe === 'object'))) await page.evaluate(AXE);
  return page.evaluate(async () => {
    const r = await window.axe.run(document, { resultTypes: ['violations'] });
    return r.violations.map((v) => v.id + ': ' + v.nodes.map((n) => n.target.join(' ')).join(', '));
  });
}

// The lines of text of Chromium's accessibility tree (what a screen reader
// reads), trailing blanks cut.
async function treeLines(page) {
  const cdp = await page.createCDPSession();
  const { nodes } = await cdp.send('Accessibility.getFullAXTree');
  await cdp.detach();
  return nodes.filter((n) => !n.ignored && n.role && n.role.value === 'StaticText' && n.name)
    .flatMap((n) => String(n.name.value).split('\n')).map((l) => l.replace(/[ \u00a0]+$/, ''));
}

// The screen's rows that are not in the accessibility tree as whole lines.
async function rowsMissing(page) {
  const rows = (await screenRows(page)).filter((r) => r.trim() !== '');
  const lines = new Set(await treeLines(page));
  return rows.filter((r) => !lines.has(r));
}

// Records what the terminal's live regions announce: every change of their
// text, with its time (the page's status line below the terminal aside).
// The recorder is in place before the page's own scripts run, so that even
// the first announcement of a program started at once is heard.
function hearTerminal(page) {
  return page.evaluateOnNewDocument(() => {
    window.ktSaid = [];
    const live = '[aria-live], [role=status], [role=log], [role=alert]';
    const regionOf = (node) => {
      const element = node.nodeType === Node.ELEMENT_NODE ? node : node.parentElement;
      const region = element && element.closest(live);
      return region && region.id !== 'status' && region.closest('#terminal-panel') ? region : null;
    };
    new MutationObserver((records) => {
      const text = records.filter((r) => regionOf(r.target)).map((r) => r.type === 'characterData' ? r.target.data
        : Array.from(r.addedNodes, (n) => n.textContent).join('\n')).join('\n');
      if (text.trim() !== '') window.ktSaid.push({ t: performance.now(), text });
    }).observe(document, { childList: true, subtree: true, characterData: true });
  });
}

function heard(page) {
  return page.evaluate(() => window.ktSaid);
}

// Where the focus is: in the terminal or not, and the element.
function focusAt(page) {
  return page.evaluate(() => {
    const a = document.activeElement;
    return {
      inTerminal: !!a.closest('#terminal'), id: a.id, tag: a.tagName,
      text: (a.getAttribute('aria-label') || a.textContent || '').trim().slice(0, 80),
      inside: a.closest('section') ? a.closest('section').id : ''
    };
  });
}

// Presses Tab (or Shift+Tab) until the focus matches, at most `most` times;
// resolves with the presses it took, or fails with where the focus went.
async function tabTo(page, matches, most, back) {
  const seen = [];
  for (let k = 1; k <= most; k++) {
    if (back) await page.keyboard.down('Shift');
    await page.keyboard.press('Tab');
    if (back) await page.keyboard.up('Shift');
    const at = await focusAt(page);
    if (matches(at)) return k;
    seen.push(at.tag + '#' + at.id + ' ' + at.text);
  }
  throw new Error('not reached in ' + most + (back ? ' Shift+Tabs' : ' Tabs') + ':\n' + seen.join('\n'));
}

async function shiftTab(page) {
  await page.keyboard.down('Shift');
  await page.keyboard.press('Tab');
  await page.keyboard.up('Shift');
}

// The contrast ratio of two CSS colours "rgb(r, g, b)" (WCAG's relative
// luminance).
function contrast(a, b) {
  const lum = (c) => {
    const [r, g, bl] = c.match(/[\d.]+/g).slice(0, 3).map((v) => {
      const s = Number(v) / 255;
      return s <= 0.04045 ? s / 12.92 : Math.pow((s + 0.055) / 1.055, 2.4);
    });
    return 0.2126 * r + 0.7152 * g + 0.0722 * bl;
  };
  const [hi, lo] = [lum(a), lum(b)].sort((x, y) => y - x);
  return (hi + 0.05) / (lo + 0.05);
}

// Tabs through the page from its top (at most `tabs` times); for each element that takes the
// focus, its focus ring (the terminal's is its frame's) and the colour
// behind the ring (the nearest background of the element's parents).
async function focusRings(page, tabs) {
  // The body focused for a moment: the next Tab starts from the top.
  await page.evaluate(() => {
    document.body.tabIndex = -1;
    document.body.focus();
    document.body.removeAttribute('tabindex');
  });
  const rings = [];
  for (let k = 0; k < tabs; k++) {
    await page.keyboard.press('Tab');
    const ring = await page.evaluate(() => {
      let el = document.activeElement;
      if (el === document.body) return null;  // past the page's last element
      if (el.closest('#terminal')) el = document.getElementById('terminal');
      const s = getComputedStyle(el);
      let behind = 'rgb(255, 255, 255)';
      for (let p = el.parentElement; p; p = p.parentElement) {
        const bg = getComputedStyle(p).backgroundColor;
        if (!/^rgba\(.*, 0\)$|transparent/.test(bg)) { behind = bg; break; }
      }
      return { what: el.tagName + '#' + el.id + ' ' + (el.textContent || '').trim().slice(0, 30),
               style: s.outlineStyle, width: parseFloat(s.outlineWidth), color: s.outlineColor, behind };
    });
    if (!ring) break;
    rings.push(ring);
  }
  return rings;
}

function assertRings(rings) {
  for (const r of rings) {
    assert.notEqual(r.style, 'none', r.what + ': no focus ring');
    if (r.style === 'auto') continue;  // the browser's own two-tone ring
    assert.ok(r.width >= 2, r.what + ': ring ' + r.width + 'px');
    const c = contrast(r.color, r.behind);
    assert.ok(c >= 3, `${r.what}: ring ${r.color} on ${r.behind} is ${c.toFixed(2)}:1`);
  }
}

// Clicks nothing: the file the browser saves after act() (keys), as
// saveDownloads' download does after its click.
async function downloadBy(downloads, act) {
  for (const f of fs.readdirSync(downloads.dir)) fs.rmSync(path.join(downloads.dir, f), { force: true });
  await act();
  const end = Date.now() + TIMEOUT_MS;
  for (;;) {
    const files = fs.readdirSync(downloads.dir);
    if (files.length === 1 && !files[0].endsWith('.crdownload')) {
      await sleep(50);
      return { name: files[0], bytes: fs.readFileSync(path.join(downloads.dir, files[0])) };
    }
    if (Date.now() > end) throw new Error('no download: ' + files.join(' '));
    await sleep(25);
  }
}

function liveRegionOf(page, ids) {
  return page.evaluate((list) => list.map((id) => {
    const el = document.getElementById(id);
    const region = el && el.closest('[aria-live], [role=status], [role=log], [role=alert]');
    return id + (region ? '' : ' is in no live region');
  }), ids);
}

// ---- The terminal read aloud --------------------------------------------------

test('the terminal read aloud: the screen in the accessibility tree, each prompt announced',
     { timeout: 180000 }, async (t) => {
  await withBrowser(async (browser, origin) => {
    const problems = [];
    const page = await newPage(browser, problems);
    const prompts = [];
    let mark = 0;
    let typedSaid = null;
    let label = null;
    await hearTerminal(page);
    await play(page, origin, 'channel', async () => {}, null, async (prompt) => {
      // The prompt is announced since the keys before it, and every row of
      // the screen is a line of the accessibility tree.
      const said = await page.waitForFunction((from, p) => window.ktSaid.slice(from).some((e) => e.text.includes(p)),
                                              { timeout: 3000 }, mark, prompt).then(() => true, () => false);
      prompts.push({ prompt, said, missing: await rowsMissing(page) });
      if (prompt === 'Podaj nazwe zbioru') {
        // The line being typed is in the tree too, and its echo is not
        // announced again (the screen reader says the keys itself).
        const before = (await heard(page)).length;
        await page.keyboard.type('wyn');
        await page.waitForFunction(() => true);
        const echoed = await (async () => {
          const end = Date.now() + 3000;
          for (;;) {
            const lines = await treeLines(page);
            if (lines.some((l) => /^Podaj nazwe zbioru.*wyn$/.test(l))) return true;
            if (Date.now() > end) return false;
            await sleep(100);
          }
        })();
        await sleep(600);
        typedSaid = { echoed, after: (await heard(page)).slice(before).map((e) => e.text) };
        for (let k = 0; k < 3; k++) await page.keyboard.press('Backspace');
        label = await page.$eval('#terminal textarea', (e) => e.getAttribute('aria-label'));
      }
      mark = (await heard(page)).length;
    });
    const said = await heard(page);
    await t.test('each prompt of a whole channel session is announced, the screen in the tree', () => {
      assert.equal(prompts.length, 6);
      for (const p of prompts) {
        assert.ok(p.said, 'not announced: ' + p.prompt);
        assert.deepEqual(p.missing, [], 'rows not in the accessibility tree at "' + p.prompt + '"');
      }
    });
    await t.test('the line being typed is in the tree, its echo not announced', () => {
      assert.equal(typedSaid.echoed, true);
      assert.deepEqual(typedSaid.after.filter((s) => s.includes('wyn')), []);
    });
    await t.test('the announcements are throttled: at least 200 ms apart', () => {
      assert.ok(said.length >= 6, said.length + ' announcements');
      for (let k = 1; k < said.length; k++) {
        const gap = said[k].t - said[k - 1].t;
        assert.ok(gap >= 190, `${gap.toFixed(0)} ms between <${said[k - 1].text}> and <${said[k].text}>`);
      }
    });
    await t.test('the terminal\'s input is named in Polish', () => {
      assert.notEqual(label, 'Terminal input');
      assert.match(label, /program/);
      assert.deepEqual(problems, []);
    });
  });
});

// ---- No keyboard trap ---------------------------------------------------------

test('no trap: Tab and Shift+Tab leave the terminal before, during and after a run; skip links',
     { timeout: 180000 }, async (t) => {
  await withBrowser(async (browser, origin) => {
    const problems = [];
    const page = await newPage(browser, problems);

    // Before a run.
    await page.goto(origin + '/index.html');
    await waitScreen(page, 'Wybierz program');
    const skip = await tabTo(page, () => true, 1);
    const skipAt = await focusAt(page);
    await page.keyboard.press('Enter');
    const skipped = await focusAt(page);
    await t.test('the first Tab reaches "Przejdź do raportu", which leads to the report', () => {
      assert.equal(skip, 1);
      assert.equal(skipAt.text, 'Przejdź do raportu');
      assert.equal(skipped.id === 'report-panel' || skipped.inside === 'report-panel', true, JSON.stringify(skipped));
    });
    await page.evaluate(() => document.activeElement.blur());
    await tabTo(page, (a) => a.inTerminal, 8);
    const out = [];
    const leave = async () => {
      await page.keyboard.press('Tab');
      const forward = await focusAt(page);
      await shiftTab(page);
      const back = await focusAt(page);
      await shiftTab(page);
      const backward = await focusAt(page);
      await page.keyboard.press('Tab');
      const again = await focusAt(page);
      return { forward, back, backward, again };
    };
    out.push(['before a run', await leave()]);
    const hint = await page.$$eval('#terminal-panel p', (ps) => ps.filter((p) => p.offsetParent !== null &&
      /Shift\+Tab/.test(p.textContent) && /\bTab\b/.test(p.textContent)).length);

    // During a run, at the program's prompt: the keys do not reach it.
    await page.goto(origin + '/index.html?program=channel');
    const rows = await waitScreen(page, 'Podaj nazwe zbioru');
    out.push(['during a run', await leave()]);
    await sleep(400);
    const still = await screenRows(page);
    await page.keyboard.type('wyn1\r');
    const next = await waitScreen(page, 'wybierz opcje');

    // After the run, with a report to download.
    await page.keyboard.type('k\r');
    await waitStatus(page, /zakończył się ze stanem/);
    const after = await leave();
    out.push(['after a run', after]);
    await t.test('Tab leaves the terminal forward, Shift+Tab backward, and both come back', () => {
      for (const [when, o] of out) {
        assert.equal(o.forward.inTerminal, false, when + ': Tab stays in the terminal');
        assert.equal(o.back.inTerminal, true, when + ': Shift+Tab does not come back');
        assert.equal(o.backward.inTerminal, false, when + ': Shift+Tab stays in the terminal');
        assert.equal(o.again.inTerminal, true, when + ': Tab does not come back');
      }
      assert.equal(after.forward.id, 'report-download');
    });
    await t.test('the keys that leave are named beside the terminal; the program gets none of them', () => {
      assert.equal(hint, 1);
      assert.deepEqual(still, rows);
      assert.ok(next.join('\n').includes('wybierz opcje'));
    });

    // The teacher's page: the skip link leads to the reports' input.
    await page.goto(origin + '/teacher.html');
    await tabTo(page, () => true, 1);
    const teacherSkip = await focusAt(page);
    await page.keyboard.press('Enter');
    await page.keyboard.press('Tab');
    const input = await focusAt(page);
    await t.test('the teacher\'s first Tab reaches "Przejdź do oddanych raportów", then the reports\' input', () => {
      assert.equal(teacherSkip.text, 'Przejdź do oddanych raportów');
      assert.equal(input.id, 'report-files');
      assert.deepEqual(problems, []);
    });
  });
});

// ---- axe-core, focus rings, live regions --------------------------------------

test('the students\' page: axe-core finds nothing in any state; rings of 3:1; live regions',
     { timeout: 240000 }, async (t) => {
  await withBrowser(async (browser, origin) => {
    const problems = [];
    const page = await newPage(browser, problems);
    const states = [];
    await page.goto(origin + '/index.html');
    await waitScreen(page, 'Wybierz program');
    states.push(['before a run', await axeViolations(page)]);
    const ringsBefore = await focusRings(page, 6);
    await play(page, origin, 'channel', async () => {}, null, async (prompt) => {
      if (prompt === 'Podaj nazwe zbioru') states.push(['during a run', await axeViolations(page)]);
    });
    await drawingShown(page);
    states.push(['after a run', await axeViolations(page)]);
    const ringsAfter = await focusRings(page, 12);
    await page.reload();
    await page.waitForFunction(() => !document.getElementById('stored').hidden, { timeout: TIMEOUT_MS });
    states.push(['with stored reports', await axeViolations(page)]);
    const caption = await page.$eval('#stored', (e) => e.caption ? e.caption.textContent : '');

    // The storage full: room for bend's first sections alone, in a store
    // emptied first.
    const cdp = await page.createCDPSession();
    await cdp.send('Storage.clearDataForOrigin', { origin, storageTypes: 'indexeddb' });
    await cdp.send('Storage.overrideQuotaForOrigin', { origin, quotaSize: 2000 });
    await play(page, origin, 'bend', async () => {});
    await page.waitForFunction(() => /pełna/.test(document.getElementById('stored-info').textContent),
                               { timeout: TIMEOUT_MS });
    states.push(['storage full', await axeViolations(page)]);
    await cdp.send('Storage.overrideQuotaForOrigin', { origin });
    const live = await liveRegionOf(page, ['report-info', 'drawing-info', 'stored-info', 'status']);

    await t.test('axe-core: no violation before, during and after a run, with stored reports, storage full', () => {
      for (const [state, found] of states) assert.deepEqual(found, [], state);
      assert.equal(states.length, 5);
    });
    await t.test('focus rings of at least 3:1 against what lies behind them', () => {
      assertRings(ringsBefore);
      assertRings(ringsAfter);
      assert.ok(ringsAfter.some((r) => r.what.startsWith('PRE#report-text')));
      assert.ok(ringsAfter.some((r) => r.what.startsWith('DIV#terminal')));
    });
    await t.test('the messages are live regions; the stored reports\' table has a caption', () => {
      assert.deepEqual(live, ['report-info', 'drawing-info', 'stored-info', 'status']);
      assert.match(caption, /raport/i);
      assert.deepEqual(problems, []);
    });
  });
});

// The teacher's class made by the command, for the reports to hand in.
function nativeClass(dir, names) {
  const run = (args) => {
    const r = spawnSync(nativeProgram('class-kit'), args, { cwd: dir });
    assert.equal(r.status, 0, r.stderr.toString());
    return r.stdout;
  };
  fs.writeFileSync(path.join(dir, 'base.csv'),
                   'student,Q,I,v1,b01,H1,m,d1,Akl,ALFAr,ALFAd,rm,l\n,350,0.3,1.2,80,3,2,2,0.5,0.8,0.9,100,600\n');
  fs.writeFileSync(path.join(dir, 'names.txt'), names.join('\n') + '\n');
  fs.writeFileSync(path.join(dir, 'class.csv'),
                   run(['vary', 'base.csv', '--students', 'names.txt', '--spread', '0.2', '--seed', '1']));
  run(['make', 'class.csv', '-o', 'key']);
  return path.join(dir, 'key', 'reports');
}

test('the teacher\'s page: axe-core finds nothing with a class and checked reports; names; rings',
     { timeout: 180000 }, async (t) => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'kt-access-'));
  const names = ['Kowalski Jan', 'Nowak Anna', 'Michał <b>Żółw</b>'];
  const reports = nativeClass(dir, names);
  await withBrowser(async (browser, origin) => {
    const problems = [];
    const page = await newPage(browser, problems);
    await page.goto(origin + '/teacher.html');
    await page.waitForFunction(() => /Otwórz plik klasy/.test(document.getElementById('class-status').textContent),
                               { timeout: TIMEOUT_MS });
    await page.$eval('#vary-names', (e, v) => { e.value = v; }, names.join('\n'));
    await page.click('#vary-button');
    await page.waitForFunction(() => !document.getElementById('class-view').hidden &&
                               document.querySelectorAll('.handout svg').length > 0, { timeout: TIMEOUT_MS });
    // "Więcej opcji" open: the draw number and the values without the spread.
    await page.click('#vary-more summary');
    const made = await axeViolations(page);
    const fixedBoxes = await page.$$eval('#vary-fixed input[type=checkbox]', (l) => l.map((i) => i.labels.length));
    const rings = await focusRings(page, 16);
    const links = await page.$$eval('#assignments tbody tr', (rows) => rows.flatMap((r) =>
      Array.from(r.querySelectorAll('a'), (a) => ({
        student: r.querySelector('th').textContent, name: a.getAttribute('aria-label') || a.textContent
      }))));
    const pictures = await page.$$eval('.handout svg', (list) => list.map((s) => ({
      role: s.getAttribute('role'), name: s.getAttribute('aria-label') || (s.querySelector(':scope > title') || {}).textContent
    })));
    const files = fs.readdirSync(reports).filter((f) => f.endsWith('.txt')).map((f) => path.join(reports, f));
    files.push(path.join(dir, 'names.txt'));  // no report at all: flagged
    await (await page.$('#report-files')).uploadFile(...files);
    await page.waitForFunction(() => !document.getElementById('verdicts').hidden, { timeout: TIMEOUT_MS });
    const checked = await axeViolations(page);
    const live = await liveRegionOf(page, ['class-status', 'class-failures', 'check-status']);
    const roster = await page.$eval('#roster', (e) => !e.hidden);
    // Locked by a passphrase and reloaded: the locked class's state.
    await page.focus('#passphrase');
    await page.keyboard.type('hasło');
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => /jest zapamiętana w/.test(document.getElementById('store-status').textContent),
                               { timeout: TIMEOUT_MS });
    await page.reload();
    await page.waitForFunction(() => /zapamiętaną klasę/.test(document.getElementById('class-status').textContent),
                               { timeout: TIMEOUT_MS });
    const lockedState = await axeViolations(page);

    await t.test('axe-core: no violation with a class made (its form, its more options), the reports checked (the roster), a class locked', () => {
      assert.deepEqual(made, []);
      assert.ok(fixedBoxes.length > 0 && fixedBoxes.every((n) => n === 1), fixedBoxes.join(','));
      assert.deepEqual(checked, []);
      assert.equal(roster, true);
      assert.deepEqual(lockedState, []);
    });
    await t.test('each key link is named by its student and exercise', () => {
      assert.equal(links.length, names.length * 4);  // two reports and two drawings each
      assert.equal(new Set(links.map((l) => l.name)).size, links.length);
      for (const l of links) {
        assert.ok(l.name.includes(l.student), l.name);
        assert.match(l.name, /^(raport|rysunek)[^:]*: .*, (channel|bend)$/);
      }
    });
    await t.test('the handouts\' pictures are named by their student', () => {
      assert.equal(pictures.length, names.length);
      pictures.forEach((p, k) => {
        assert.equal(p.role, 'img');
        assert.ok((p.name || '').includes(names[k]), p.name);
      });
    });
    await t.test('focus rings of at least 3:1; the messages are live regions', () => {
      assertRings(rings);
      assert.deepEqual(live, ['class-status', 'class-failures', 'check-status']);
      assert.deepEqual(problems, []);
    });
  });
  fs.rmSync(dir, { recursive: true, force: true });
});

test('the teacher\'s page in English: axe-core finds nothing with a class and checked reports', { timeout: 180000 },
     async () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'kt-access-en-'));
  const reports = nativeClass(dir, ['Smith Anne', 'Brown John']);
  await withBrowser(async (browser, origin) => {
    const problems = [];
    const page = await newPage(browser, problems);
    await page.goto(origin + '/teacher.html');
    await page.waitForFunction(() => /Open a class file/.test(document.getElementById('class-status').textContent),
                               { timeout: TIMEOUT_MS });
    const ready = await axeViolations(page);
    await (await page.$('#class-file')).uploadFile(path.join(dir, 'class.csv'));
    await page.waitForFunction(() => !document.getElementById('class-view').hidden &&
                               document.querySelectorAll('.handout svg').length > 0, { timeout: TIMEOUT_MS });
    const made = await axeViolations(page);
    const files = fs.readdirSync(reports).filter((f) => f.endsWith('.txt')).map((f) => path.join(reports, f));
    files.push(path.join(dir, 'names.txt'));
    await (await page.$('#report-files')).uploadFile(...files);
    await page.waitForFunction(() => /^Reports checked/.test(document.getElementById('check-status').textContent),
                               { timeout: TIMEOUT_MS });
    const checked = await axeViolations(page);
    assert.equal(await page.evaluate(() => document.documentElement.lang), 'en');
    assert.deepEqual({ ready, made, checked }, { ready: [], made: [], checked: [] });
    assert.deepEqual(problems, []);
  }, 'en');
  fs.rmSync(dir, { recursive: true, force: true });
});

// ---- With the keyboard alone --------------------------------------------------

test('a student\'s session with keys alone: channel, the report downloaded, the stored list',
     { timeout: 180000 }, async (t) => {
  await withBrowser(async (browser, origin, downloads) => {
    const problems = [];
    const page = await newPage(browser, problems);
    await page.goto(origin + '/index.html');
    await waitScreen(page, 'Wybierz program');
    await tabTo(page, (a) => a.tag === 'BUTTON' && a.text === 'channel', 6);
    await page.keyboard.press('Enter');
    const status = await playKeys(page, 'channel', async () => {});
    await page.waitForFunction(() => !document.getElementById('report-download').hidden, { timeout: TIMEOUT_MS });
    await tabTo(page, (a) => a.id === 'report-download', 1);
    const size = await page.$eval('#report-info', (e) => Number(/, (\d+) B\.$/.exec(e.textContent)[1]));
    const report = await downloadBy(downloads, () => page.keyboard.press('Enter'));
    await page.waitForFunction(() => !document.getElementById('stored').hidden, { timeout: TIMEOUT_MS });
    await tabTo(page, (a) => a.inside === 'stored-panel' && a.tag === 'A', 8);
    const stored = await downloadBy(downloads, () => page.keyboard.press('Enter'));
    await t.test('the run ends, its report and its stored copy download by keys', () => {
      assert.match(status, /stanem 0\b/);
      assert.equal(report.name, 'wyn1');
      assert.equal(report.bytes.length, size);
      assert.equal(stored.name, 'wyn1');
      assert.ok(stored.bytes.equals(report.bytes));
      assert.deepEqual(problems, []);
    });
  });
});

test('the teacher\'s session with keys alone: a class, its handouts printed, reports checked',
     { timeout: 180000 }, async (t) => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'kt-access-'));
  const names = ['Kowalski Jan', 'Nowak Anna'];
  const reports = nativeClass(dir, names);
  await withBrowser(async (browser, origin, downloads) => {
    const problems = [];
    const page = await newPage(browser, problems);
    await page.evaluateOnNewDocument(() => { window.ktPrinted = 0; window.print = () => { window.ktPrinted++; }; });
    await page.goto(origin + '/teacher.html');
    await page.waitForFunction(() => /Otwórz plik klasy/.test(document.getElementById('class-status').textContent),
                               { timeout: TIMEOUT_MS });
    await tabTo(page, (a) => a.id === 'vary-names', 40);
    await page.keyboard.type(names.join('\n'));
    await tabTo(page, (a) => a.id === 'vary-button', 4);
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => !document.getElementById('class-view').hidden, { timeout: TIMEOUT_MS });
    await tabTo(page, (a) => a.id === 'print-button', 12);
    await page.keyboard.press('Enter');
    const printed = await page.evaluate(() => window.ktPrinted);
    // Back to the skip link, and on to the reports' input.
    await tabTo(page, (a) => a.text === 'Przejdź do oddanych raportów', 60, true);
    await page.keyboard.press('Enter');
    await page.keyboard.press('Tab');
    const at = await focusAt(page);
    const files = fs.readdirSync(reports).filter((f) => f.endsWith('.txt')).sort().map((f) => path.join(reports, f));
    await (await page.evaluateHandle(() => document.activeElement)).uploadFile(...files);
    await page.waitForFunction(() => !document.getElementById('verdicts-download').hidden, { timeout: TIMEOUT_MS });
    await tabTo(page, (a) => a.id === 'verdicts-download', 3);
    const verdicts = await downloadBy(downloads, () => page.keyboard.press('Enter'));
    spawnSync(nativeProgram('class-kit'),
              ['check', '../../class.csv', ...files.map((f) => path.basename(f)), '--csv', '../../verdicts.csv'],
              { cwd: reports, env: nativeEnv('pl') });
    const want = fs.readFileSync(path.join(dir, 'verdicts.csv'));
    await t.test('the class made, its handouts printed and the verdicts downloaded by keys', () => {
      assert.equal(printed, 1);
      assert.equal(at.id, 'report-files');
      assert.equal(verdicts.name, 'verdicts.csv');
      assert.equal(verdicts.bytes.toString(), want.toString());
      assert.match(verdicts.bytes.toString(), /,ok,/);
      assert.deepEqual(problems, []);
    });
  });
  fs.rmSync(dir, { recursive: true, force: true });
});
