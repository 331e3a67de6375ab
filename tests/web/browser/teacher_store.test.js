// The classes the teacher's page keeps, in chromium: in IndexedDB, locked,
// a class of 300 with 300 hand-ins (beyond what localStorage holds) kept
// and opened again after a reload; a class an earlier page kept in
// localStorage moved over once, still locked; and the storage full: said,
// and no older state of the class left to show after a reload.
//
//   node --test tests/web/browser/
'use strict';
const { test } = require('node:test');
const assert = require('node:assert/strict');
const { serve, launch } = require('../../../bench/web/chromium');
const { SITE } = require('../paths.js');

const TIMEOUT_MS = 120000;
const PASS = 'klasa trzystu';

async function ready(page) {
  await page.waitForFunction(() => /^Otwórz plik klasy/.test(document.getElementById('class-status').textContent),
                             { timeout: TIMEOUT_MS });
}

async function storeSays(page, act, pattern) {
  await page.$eval('#store-status', (e) => { e.textContent = ''; });
  await act();
  await page.waitForFunction((p) => new RegExp(p).test(document.getElementById('store-status').textContent),
                             { timeout: TIMEOUT_MS }, pattern);
  return page.$eval('#store-status', (e) => e.textContent);
}

function typePassphrase(page, pass) {
  return storeSays(page, async () => {
    await page.$eval('#passphrase', (e) => { e.value = ''; });
    await page.type('#passphrase', pass);
    await page.keyboard.press('Enter');
  }, 'jest zapamiętana w|nie otwiera|nie udało|otwarta');
}

async function makeClass(page, n) {
  const names = Array.from({ length: n }, (_, k) => 'Student' + k + ' Imię' + k).join('\n');
  await page.$eval('#vary-names', (e, v) => { e.value = v; }, names);
  await page.click('#vary-button');
  await page.waitForFunction((k) => new RegExp('liczba studentów ' + k + '\\.').test(
    document.getElementById('class-status').textContent), { timeout: TIMEOUT_MS }, n);
}

// The first n key reports of the class shown, dropped as hand-ins.
function dropKeyReports(page, n) {
  return page.evaluate((k) => KtClass.kitCall('make', KtClass.current().bytes, '').then((r) => {
    const dt = new DataTransfer();
    r.parts.filter((p) => /\.txt$/.test(p.name)).slice(0, k).forEach((p) => dt.items.add(new File([p.bytes], p.name.slice(8))));
    document.getElementById('reports-drop').dispatchEvent(new DragEvent('drop', { dataTransfer: dt, bubbles: true, cancelable: true }));
    return dt.files.length;
  }), n);
}

function stored(page) {
  return page.evaluate(() => new Promise((resolve) => {
    const r = indexedDB.open('river-training-teacher');
    r.onsuccess = () => {
      const t = r.result.transaction('locked-classes').objectStore('locked-classes').getAll();
      t.onsuccess = () => resolve({ count: t.result.length, bytes: t.result.reduce((a, e) => a + e.data.length, 0),
                                    clear: JSON.stringify(t.result.map((e) => [e.id, e.date])),
                                    local: Object.keys(localStorage) });
    };
  }));
}

test('the teacher\'s classes in IndexedDB: 300 with 300 hand-ins, an old one moved, the storage full',
     { timeout: 5 * 60 * 1000 }, async (t) => {
  const { server, origin } = await serve(SITE);
  const chromium = await launch();
  const problems = [];
  try {
    const page = await chromium.browser.newPage();
    page.on('pageerror', (e) => problems.push(e.message));
    page.on('dialog', (d) => d.accept());
    await page.goto(origin + '/teacher.html');
    await ready(page);

    // A class of 300, locked, and 300 of its reports handed in.
    await makeClass(page, 300);
    const locked = await typePassphrase(page, PASS);
    await storeSays(page, () => dropKeyReports(page, 300), 'oddane raporty: 300|nie udało');
    const big = await stored(page);
    await page.reload();
    await page.waitForFunction(() => document.querySelectorAll('#stored-list option').length === 1, { timeout: TIMEOUT_MS });
    const listed = await page.$$eval('#stored-list option', (l) => l.map((o) => o.textContent));
    await typePassphrase(page, PASS);
    await page.waitForFunction(() => document.querySelectorAll('#verdicts tbody tr').length === 300 &&
                               /Sprawdzone raporty: 300/.test(document.getElementById('check-status').textContent),
                               { timeout: TIMEOUT_MS });
    const reopened = { students: await page.$$eval('#assignments tbody tr', (l) => l.length),
                       ok: await page.$$eval('#verdicts td[data-verdict="ok"]', (l) => l.length) };
    await t.test('a class of 300 with 300 hand-ins is kept locked and opened after a reload', () => {
      assert.match(locked, /zamknięta hasłem/);
      assert.equal(big.count, 1);
      assert.ok(big.bytes > 1e6, big.bytes + ' bytes');
      assert.ok(!/Student|Imię/.test(big.clear), big.clear);
      assert.deepEqual(big.local, []);
      assert.match(listed[0], /^zamknięta klasa z \d{4}-\d\d-\d\d \d\d:\d\d$/);
      assert.deepEqual(reopened, { students: 300, ok: 300 });
    });

    // A class the page of before kept in localStorage: locked as it
    // locked them, moved into IndexedDB at the first look.
    await page.click('#forget-button');
    await page.waitForFunction(() => document.querySelectorAll('#stored-list option').length === 0, { timeout: TIMEOUT_MS });
    await page.evaluate(async () => {
      const lock = await KtLocked.keyOf('stare hasło');
      const iv = crypto.getRandomValues(new Uint8Array(12));
      const value = { name: 'stara.csv', title: 'Stara klasa',
                      bytes: KtLocked.base64(new TextEncoder().encode('student,rm,l\nKowalski Jan,100,600\n')), reports: [] };
      const sealed = await crypto.subtle.encrypt({ name: 'AES-GCM', iv }, lock.key, new TextEncoder().encode(JSON.stringify(value)));
      localStorage.setItem('river-training-locked-classes', JSON.stringify([{
        id: 'cold1', date: '2026-12-01T08:30:00.000Z', salt: KtLocked.base64(lock.salt), iv: KtLocked.base64(iv),
        data: KtLocked.base64(new Uint8Array(sealed)) }]));
    });
    await page.reload();
    await page.waitForFunction(() => document.querySelectorAll('#stored-list option').length === 1, { timeout: TIMEOUT_MS });
    const moved = await stored(page);
    const oldListed = await page.$$eval('#stored-list option', (l) => l.map((o) => o.textContent));
    await typePassphrase(page, 'stare hasło');
    await page.waitForFunction(() => /stara\.csv: liczba studentów 1/.test(document.getElementById('class-status').textContent),
                               { timeout: TIMEOUT_MS });
    const oldTitle = await page.$eval('#class-title', (e) => e.value);
    await t.test('a class kept in localStorage before is moved into IndexedDB once, still locked', () => {
      assert.deepEqual(moved.local, []);
      assert.equal(moved.count, 1);
      assert.deepEqual(oldListed, ['zamknięta klasa z 2026-12-01 08:30']);
      assert.equal(oldTitle, 'Stara klasa');
    });

    // The storage full: the class kept, then its next state finds no
    // room.  Said; and after a reload no older state of it shows.  The
    // quota on a store emptied first, so that the browser counts its use
    // afresh (as the students' page's tests do).
    await page.click('#forget-button');
    const cdp = await page.createCDPSession();
    await cdp.send('Storage.clearDataForOrigin', { origin, storageTypes: 'indexeddb' });
    await cdp.send('Storage.overrideQuotaForOrigin', { origin, quotaSize: 60000 });
    await makeClass(page, 20);
    const first = await typePassphrase(page, PASS);
    const full = await storeSays(page, () => dropKeyReports(page, 40), 'oddane raporty: 40|nie udało');
    await page.reload();
    await page.waitForFunction(() => /^Otwórz plik klasy/.test(document.getElementById('class-status').textContent),
                               { timeout: TIMEOUT_MS });
    const afterFull = { options: await page.$$eval('#stored-list option', (l) => l.length),
                        status: await page.$eval('#class-status', (e) => e.textContent),
                        shown: await page.$eval('#class-view', (e) => !e.hidden) };
    await cdp.send('Storage.overrideQuotaForOrigin', { origin });
    await t.test('the storage full: said, and no older state of the class is left to show', () => {
      assert.match(first, /jest zapamiętana w/);
      assert.match(full, /nie udało się zapamiętać.*pełna albo zablokowana/);
      assert.deepEqual(afterFull, { options: 0, status: 'Otwórz plik klasy albo utwórz klasę z danych bazowych.', shown: false });
      assert.deepEqual(problems, []);
    });
  } finally {
    await chromium.close();
    server.close();
  }
});
