// The page driven as a student uses it, for the browser test and for the
// screenshots: the key scripts (channel.keys, bend.keys; see
// native_screen.cpp) typed on the keyboard, and the page's screen read back.
'use strict';
const fs = require('fs');
const path = require('path');

const STILL_MS = 300;      // a screen still for this long has settled
const TIMEOUT_MS = 30000;  // any one wait

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// ---- The key scripts --------------------------------------------------------

function keyScript(program) {
  return path.join(__dirname, program + '.keys');
}

function readScript(file) {
  return fs.readFileSync(file, 'utf8').split('\n')
    .filter((l) => l !== '' && !l.startsWith('#'))
    .map((l) => {
      const space = l.indexOf(' ');
      return space < 0 ? { step: l, arg: '' } : { step: l.slice(0, space), arg: l.slice(space + 1) };
    });
}

// The keys of a "keys" step as pieces: text to type, or a named key.
function keyPieces(text) {
  const pieces = [];
  let run = '';
  for (let k = 0; k < text.length; k++) {
    if (text[k] !== '\\' || k + 1 >= text.length) { run += text[k]; continue; }
    const c = text[++k];
    let key = null;
    if (c === 'r') key = 'Enter';
    else if (c === 't') key = 'Tab';
    else if (c === 'x') { run += String.fromCharCode(parseInt(text.substr(k + 1, 2), 16)); k += 2; }
    else run += c;
    if (key) {
      if (run) pieces.push({ text: run });
      run = '';
      pieces.push({ key });
    }
  }
  if (run) pieces.push({ text: run });
  return pieces;
}

// ---- The page's screen ------------------------------------------------------

// The terminal's rows as the DOM renderer shows them, trailing blanks cut.
function screenRows(page) {
  return page.evaluate(() => Array.from(document.querySelectorAll('#terminal .xterm-rows > div'),
    (row) => row.textContent.replace(/\u00a0/g, ' ').replace(/ +$/, '')));
}

// Changes of the terminal's rows, counted in the page: a screen redrawn to
// what it showed before still counts.
function watchScreen(page) {
  return page.evaluate(() => {
    const rows = document.querySelector('#terminal .xterm-rows');
    if (!window.ktWatch || window.ktWatch.rows !== rows) {
      const watch = { rows, changes: 0, last: performance.now() };
      new MutationObserver(() => { watch.changes++; watch.last = performance.now(); })
        .observe(rows, { childList: true, subtree: true, characterData: true, attributes: true });
      window.ktWatch = watch;
    }
    return window.ktWatch.changes;
  });
}

// Waits until the screen has changed since the count `since` (when given),
// shows text, and has been still for STILL_MS.
async function waitScreen(page, text, since) {
  const end = Date.now() + TIMEOUT_MS;
  await page.waitForSelector('#terminal .xterm-rows');
  for (;;) {
    const changes = await watchScreen(page);
    const still = await page.evaluate(() => performance.now() - window.ktWatch.last);
    const rows = await screenRows(page);
    if ((since === undefined || changes > since) && rows.join('\n').includes(text) && still >= STILL_MS)
      return rows;
    if (Date.now() > end) throw new Error('no "' + text + '" on the page\'s screen:\n' + rows.join('\n'));
    await sleep(25);
  }
}

async function waitStatus(page, pattern) {
  await page.waitForFunction((src) => new RegExp(src).test(document.getElementById('status').textContent),
                             { timeout: TIMEOUT_MS }, pattern.source);
  return page.$eval('#status', (e) => e.textContent);
}

async function drawingShown(page) {
  await page.waitForFunction(() => {
    const img = document.getElementById('drawing');
    return !img.hidden && img.complete && img.naturalWidth > 0;
  }, { timeout: TIMEOUT_MS });
}

// Types the program's key script into the page as it is: at each "shot"
// step awaits onShot(name), and after each "wait" step onWait(text) (when
// given).  Resolves with the status line after the run's end, or null when
// the script does not end the run.
async function playKeys(page, program, onShot, onWait) {
  let before;
  let status = null;
  for (const { step, arg } of readScript(keyScript(program))) {
    if (step === 'wait') {
      await waitScreen(page, arg, before);
      if (onWait) await onWait(arg);
    } else if (step === 'keys') {
      before = await watchScreen(page);
      for (const p of keyPieces(arg)) {
        if (p.key) await page.keyboard.press(p.key);
        else await page.keyboard.type(p.text);
      }
    } else if (step === 'ctrl') {
      before = await watchScreen(page);
      await page.keyboard.down('Control');
      await page.keyboard.press(arg);
      await page.keyboard.up('Control');
    } else if (step === 'shot') {
      await onShot(arg);
    } else if (step === 'exit') {
      status = await waitStatus(page, /zakończył się ze stanem/);
    }
  }
  return status;
}

// Opens the page with the program and types its key script (playKeys);
// onOpened() (when given) is awaited once the page is open, before the
// first step.
// Text into the page's terminal as a paste: one piece of input, as the
// browser hands a pasted text to xterm.js.
function paste(page, text) {
  return page.evaluate((t) => {
    const data = new DataTransfer();
    data.setData('text/plain', t);
    document.querySelector('#terminal .xterm-helper-textarea')
      .dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
  }, text);
}

// The bend page, opened, at its menu with the report c:many.txt and a
// first layout entered (rm 100, l 600), as the trial did it.
async function firstBendLayout(page) {
  await waitScreen(page, 'Nazwa zbioru wyników:');
  await paste(page, 'many\r');
  await waitScreen(page, 'wybierz opcje');
  await paste(page, 'd\r100\r600\r');
  await waitScreen(page, 'nacisnij ENTER');
  await paste(page, '\r');
  await waitScreen(page, 'wybierz opcje');
}

async function play(page, origin, program, onShot, onOpened, onWait) {
  await page.goto(origin + '/index.html?program=' + program);
  if (onOpened) await onOpened();
  return playKeys(page, program, onShot, onWait);
}

// A new page of browser, its errors gathered into problems.
async function watchedPage(browser, problems, size = { width: 1500, height: 1050 }) {
  const page = await browser.newPage();
  await page.setViewport(size);
  page.on('pageerror', (e) => problems.push(e.message));
  return page;
}

module.exports = {
  TIMEOUT_MS, sleep, keyScript, screenRows, watchScreen, waitScreen, waitStatus, drawingShown, playKeys, play, paste,
  firstBendLayout, watchedPage
};
