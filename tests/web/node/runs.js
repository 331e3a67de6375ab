// One run of a program, natively in a pseudo-terminal and as the web
// edition's module under node, with the same key script: each chunk of keys
// goes in once the program waits for a key with no timeout.  Both give the bytes written to
// the terminal, the report files and the exit status.
//
// The site and the native build: tests/web/paths.js.
'use strict';

const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { execFileSync } = require('node:child_process');

const { SITE, nativeProgram } = require('../paths.js');

// A run that has not ended within this long has hung.
const RUN_TIMEOUT_MS = 20000;

function factory(prog) {
  const name = prog === 'channel' ? 'createChannel' : 'createBend';
  const create = require(path.join(SITE, prog + '.js'));
  if (typeof create !== 'function') throw new Error(prog + '.js does not export ' + name);
  return create;
}

// The web module, fed the chunks.  Resolves with {screen, reports, closes,
// unkept, status}: closes lists every ktReportClosed call ({name, bytes,
// from}: the bytes new since the close before, from their place in the file),
// reports the whole bytes of each name put together from them, unkept every
// ktReportUnkept call ({name, onScreen}).
function runWeb(prog, chunks, size = { cols: 80, rows: 25 }) {
  const create = factory(prog);
  return new Promise((resolve, reject) => {
    const out = [];
    const closes = [];
    const unkept = [];
    let next = 0;
    let module = null;
    let waiting = false;
    const timer = setTimeout(() => reject(new Error(prog + ': the web run did not end')), RUN_TIMEOUT_MS);
    // The next chunk, once the module is there and waits.  The first wait
    // comes while the factory is still on its way out: chunks go in from the
    // event loop, never from inside a wait.
    const feed = () => {
      if (!module || !waiting) return;
      waiting = false;
      if (next < chunks.length) module.ktInput(chunks[next++]);
    };
    create({
      ktOutput: (bytes) => out.push(Buffer.from(bytes)),
      ktSize: () => size,
      ktReportClosed: (name, bytes, from) => closes.push({ name, bytes: Buffer.from(bytes), from }),
      ktReportUnkept: (name, onScreen) => unkept.push({ name, onScreen }),
      ktExit: (status) => {
        clearTimeout(timer);
        // Each piece starts where the bytes so far end, or at 0 (a new or
        // emptied file): anything else is a gap or an overlap.
        const reports = new Map();
        for (const c of closes) {
          const had = c.from === 0 ? Buffer.alloc(0) : reports.get(c.name);
          if (!had || had.length !== c.from) {
            reject(new Error(`${prog}: ${c.name} handed from ${c.from} after ${had ? had.length : 'no'} bytes`));
            return;
          }
          reports.set(c.name, Buffer.concat([had, c.bytes]));
        }
        // Let the module finish its exit before the next run starts.
        setImmediate(() => resolve({ screen: Buffer.concat(out), reports, closes, unkept, status, fed: next }));
      },
      // Only a wait without end takes the next chunk: a wait with a
      // timeout (after a lone Esc) runs out first, as natively.
      ktWaiting: (timeoutMs) => {
        if (timeoutMs >= 0) return;
        waiting = true;
        setImmediate(feed);
      },
    }).then((m) => {
      module = m;
      feed();
    }, reject);
  });
}

function textOfCp852(bytes) {
  return execFileSync('iconv', ['-f', 'CP852', '-t', 'UTF-8'], { input: bytes }).toString('utf8');
}

// A chunk in the recorder's key file: \r, \\ and \xNN.
function keyLine(chunk) {
  const bytes = Buffer.from(chunk, 'utf8');
  let line = '';
  for (const b of bytes) {
    if (b === 13) line += '\\r';
    else if (b === 0x5c) line += '\\\\';
    else if (b < 32 || b >= 127) line += '\\x' + b.toString(16).padStart(2, '0');
    else line += String.fromCharCode(b);
  }
  return line + '\n';
}

// The native program in a pseudo-terminal, through tests/web/pty_record.
// Resolves with {screen, reports, status}: reports holds every file the run
// left in its working directory, by its name read from code page 852 (the
// bytes the programs name their files with).
function runNative(prog, chunks) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'kt-web-native-'));
  try {
    const work = path.join(dir, 'work');
    fs.mkdirSync(work);
    const keys = path.join(dir, 'keys');
    fs.writeFileSync(keys, chunks.map(keyLine).join(''));
    const output = path.join(dir, 'screen');
    const said = execFileSync(nativeProgram('pty_record'),
      [nativeProgram(prog), work, keys, output], { encoding: 'utf8', timeout: RUN_TIMEOUT_MS }).trim();
    const m = /^exit (\d+)$/.exec(said);
    if (!m) throw new Error(prog + ': native run ended with ' + said);
    const reports = new Map();
    for (const name of fs.readdirSync(work, { encoding: 'buffer' })) {
      reports.set(textOfCp852(name), fs.readFileSync(Buffer.concat([Buffer.from(work + '/'), name])));
    }
    return { screen: fs.readFileSync(output), reports, status: Number(m[1]) };
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

// The fatal message's location figures, which differ between the builds,
// as one mark; its form is kept.  Returns the text (latin1) and the
// locations found.
const FATAL = /Runtime error (\d{3}) at ([0-9A-F]{4}:[0-9A-F]{4})([!.])\r\n/g;
function maskLocations(screen) {
  const locations = [];
  const text = screen.toString('latin1').replace(FATAL, (all, code, where, end) => {
    locations.push(where);
    return 'Runtime error ' + code + ' at SSSS:OOOO' + end + '\r\n';
  });
  return { text, locations };
}

module.exports = { runWeb, runNative, maskLocations };
