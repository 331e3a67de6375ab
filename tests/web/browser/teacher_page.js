// The teacher's page opened as its browser tests begin: a page whose errors
// are gathered, whose questions are answered yes, shown at the given size
// until the page says it is ready; and its verdict table read back.
'use strict';

const TIMEOUT_MS = 30000;

async function openTeacher(browser, origin, problems, size = { width: 1200, height: 900 }) {
  const page = await browser.newPage();
  await page.setViewport(size);
  page.on('pageerror', (e) => problems.push(e.message));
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

module.exports = { openTeacher, verdictRows };
