// What the teacher's page's browser tests share: the site served to a
// chromium with a scratch folder, the page opened (its errors gathered, its
// questions answered yes, until it says it is ready), its status lines
// waited for and its verdict table read back; class-kit run as the page is
// compared with it.
'use strict';
const { spawnSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { serve, launch, saveDownloads } = require('../../../bench/web/chromium');
const { SITE, nativeProgram, nativeEnv } = require('../paths.js');
const { watchedPage } = require('./page.js');

const TIMEOUT_MS = 30000;
// The page's form holds the example values: this base row.
const BASE = 'student,Q,I,v1,b01,H1,m,d1,Akl,ALFAr,ALFAd,rm,l\n,350,0.3,1.2,80,3,2,2,0.5,0.8,0.9,100,600\n';

// class-kit in the language of the page it is compared with (chromium's
// Polish unless another is named).
function classKit(args, cwd, lang = 'pl') {
  const r = spawnSync(nativeProgram('class-kit'), args, { cwd, env: nativeEnv(lang) });
  return { status: r.status, stdout: r.stdout, stderr: r.stderr.toString() };
}

// The status line's text once an action has put there words that match.
async function statusAfter(page, id, act, pattern) {
  await page.$eval('#' + id, (e) => { e.textContent = ''; });
  await act();
  await page.waitForFunction((i, p) => new RegExp(p).test(document.getElementById(i).textContent),
                             { timeout: TIMEOUT_MS }, id, pattern);
  return page.$eval('#' + id, (e) => e.textContent);
}

// The site served to a chromium that saves its downloads, and a scratch
// folder named from prefix: { dir, origin, browser, downloads, close() },
// close() taking all of it away.
async function teacherSession(prefix) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), prefix));
  const { server, origin } = await serve(SITE);
  const chromium = await launch();
  const downloads = await saveDownloads(chromium.browser);
  async function close() {
    await chromium.close();
    server.close();
    downloads.remove();
    fs.rmSync(dir, { recursive: true, force: true });
  }
  return { dir, origin, browser: chromium.browser, downloads, close };
}

async function openTeacher(browser, origin, problems, size = { width: 1200, height: 900 }) {
  const page = await watchedPage(browser, problems, size);
  page.on('console', (m) => { if (m.type() === 'error') problems.push(m.text()); });
  page.on('dialog', (d) => d.accept());
  await page.goto(origin + '/teacher.html');
  await page.waitForFunction(() => /Otwórz plik klasy/.test(document.getElementById('class-status').textContent),
                             { timeout: TIMEOUT_MS });
  return page;
}

// Each row of the verdicts: the report's name, the kit's verdict word and
// the sender.
function verdictRows(page) {
  return page.$$eval('#verdicts tbody tr', (rows) => rows.map((r) => [r.cells[0].textContent, r.cells[3].dataset.verdict,
                                                                       r.cells[5].textContent]));
}

module.exports = { TIMEOUT_MS, BASE, classKit, statusAfter, teacherSession, openTeacher, verdictRows };
