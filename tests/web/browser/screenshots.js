// The web edition's pictures in docs/ (scripts/screenshots): the page in
// headless chromium, each program typed through its key script as in the
// browser test, photographed at one of the script's shots once the drawing
// is shown (and channel's panel Rozwiązanie alone, web-solution.png); and the teacher's page with the teacher's guide's class of five made,
// then with four of its reports handed in (one changed by hand, one cut
// off) checked, its base row's form, its roster, and the class locked after a
// reload.
//
//   node screenshots.js [OUT_DIR]      (default: docs/ of the tree)
'use strict';
const path = require('path');
const { serve, launch } = require('../../../bench/web/chromium');
const { TOP, SITE } = require('../paths.js');
const { drawingShown, play } = require('./page.js');

const OUT = path.resolve(process.argv[2] || path.join(TOP, 'docs'));

// Each picture: the program, the shot of its key script, the file; and
// the panel Rozwiązanie alone at that shot (solution: its file).
const PICTURES = [
  { program: 'channel', shot: 'results', file: 'web-channel.png', solution: 'web-solution.png' },
  { program: 'bend', shot: 'parts', file: 'web-bend.png' }
];

const NAMES = 'Kowalski Jan\nNowak Anna\nMichał Żółw\nWiśniewska Ewa\nZając Piotr\n';

// The key's reports of the class shown, from the page's own kit.
function keyReports(page) {
  return page.evaluate(() => KtClass.kitCall('make', KtClass.current().bytes, '')
    .then((r) => Object.fromEntries(r.parts.filter((p) => /\.txt$/.test(p.name))
      .map((p) => [p.name, btoa(String.fromCharCode.apply(null, p.bytes))]))));
}

async function teacherPictures(page, origin) {
  await page.goto(origin + '/teacher.html');
  await page.waitForFunction(() => /Otwórz plik klasy|pamięci/.test(document.getElementById('class-status').textContent));
  await page.$eval('#vary-names', (e, v) => { e.value = v; }, NAMES);
  await page.$eval('#vary-seed', (e) => { e.value = '7'; });
  await page.click('#vary-button');
  await page.waitForFunction(() => /klasa\.csv: liczba/.test(document.getElementById('class-status').textContent));
  await page.$eval('#class-title', (e) => { e.value = 'Ćwiczenie 3, grupa 2'; e.dispatchEvent(new Event('change')); });
  await page.waitForFunction(() => /^Klasa klasa\.csv/.test(document.getElementById('class-status').textContent));
  await page.screenshot({ path: path.join(OUT, 'web-teacher-class.png') });
  console.log(path.join(OUT, 'web-teacher-class.png'));

  const key = await keyReports(page);
  const text = (name) => Buffer.from(key['reports/' + name], 'base64').toString('latin1');
  const handed = {
    'jan.txt': text('01-kowalski-jan-channel.txt'),
    'anna.txt': text('02-nowak-anna-channel.txt').replace(/(Q  = +)\d+/, '$1460'),
    'ewa.txt': text('04-wisniewska-ewa-channel.txt').replace(/\r\n[^\r\n]*\r\n\r\n\r\n\r\n$/, '\r\n'),
    'luk-michal.txt': text('03-michal-zolw-bend.txt')
  };
  await page.evaluate((files) => {
    const dt = new DataTransfer();
    for (const [name, data] of Object.entries(files))
      dt.items.add(new File([Uint8Array.from(atob(data), (c) => c.charCodeAt(0))], name));
    document.getElementById('reports-drop').dispatchEvent(new DragEvent('drop', { dataTransfer: dt, bubbles: true, cancelable: true }));
  }, Object.fromEntries(Object.entries(handed).map(([n, t]) => [n, Buffer.from(t, 'latin1').toString('base64')])));
  await page.waitForFunction(() => !document.getElementById('verdicts').hidden);
  await page.$eval('#check-panel', (e) => e.scrollIntoView());
  await page.screenshot({ path: path.join(OUT, 'web-teacher-check.png') });
  console.log(path.join(OUT, 'web-teacher-check.png'));

  // The base row's form, the roster, and the class locked after a reload.
  await page.$eval('#vary', (e) => e.scrollIntoView());
  await page.screenshot({ path: path.join(OUT, 'web-teacher-form.png') });
  console.log(path.join(OUT, 'web-teacher-form.png'));
  await page.$eval('#roster', (e) => e.scrollIntoView());
  await page.screenshot({ path: path.join(OUT, 'web-teacher-roster.png') });
  console.log(path.join(OUT, 'web-teacher-roster.png'));
  await page.focus('#passphrase');
  await page.keyboard.type('hasło klasy');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => /jest zapamiętana w/.test(document.getElementById('store-status').textContent));
  await page.reload();
  await page.waitForFunction(() => /zapamiętaną klasę/.test(document.getElementById('class-status').textContent));
  await page.screenshot({ path: path.join(OUT, 'web-teacher-locked.png') });
  console.log(path.join(OUT, 'web-teacher-locked.png'));
}

async function main() {
  const { server, origin } = await serve(SITE);
  const chromium = await launch();
  try {
    const page = await chromium.browser.newPage();
    page.on('dialog', (d) => d.accept());
    await page.setViewport({ width: 1500, height: 1050 });
    for (const { program, shot, file, solution } of PICTURES) {
      let taken = false;
      await play(page, origin, program, async (name) => {
        if (name !== shot) return;
        await drawingShown(page);
        await page.screenshot({ path: path.join(OUT, file), fullPage: true });
        taken = true;
      });
      // The panel at the run's end (a picture of one element moves the view,
      // which the terminal must not meet in the middle of a session).
      if (solution) {
        // The panel works out its solution once it is in view and the input idle.
        await page.$eval('#solution-panel', (p) => p.scrollIntoView());
        await page.waitForFunction(() => {
          const s = document.getElementById('solution');
          return !s.hidden && s.getAttribute('aria-busy') !== 'true' && s.querySelector('.formula > svg') !== null;
        });
        // Scrolled to the intermediate quantities, their typeset formulas.
        await page.evaluate(() => {
          const s = document.getElementById('solution');
          const h = Array.from(s.querySelectorAll('h4')).find((e) => e.textContent === 'Wielkości pośrednie');
          s.scrollTop += h.getBoundingClientRect().top - s.getBoundingClientRect().top - 8;
        });
        const panel = await page.$('#solution-panel');
        await panel.screenshot({ path: path.join(OUT, solution) });
        console.log(path.join(OUT, solution));
      }
      if (!taken) throw new Error(program + '.keys has no shot ' + shot);
      console.log(path.join(OUT, file));
    }
    await teacherPictures(page, origin);
  } finally {
    await chromium.close();
    server.close();
  }
}

main().catch((e) => {
  console.error(e.stack || String(e));
  process.exit(1);
});
