// The web edition's programs against the native ones: the same keys give the
// same bytes on the terminal, the same report bytes and the same exit status.
// The fatal message's location figures may differ between the builds; its
// form may not.
'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const { runWeb, runNative, maskLocations } = require('./runs.js');

const CHANNEL_DATA = ['350', '0.3', '1.2', '80', '3', '2', '2', '0.5', '0.8', '0.9'];
const lines = (...texts) => texts.map((t) => t + '\r');

// The same keys natively and in the web module; both runs must use every
// chunk and end with the status.
async function compare(prog, chunks, status) {
  const native = runNative(prog, chunks);
  const web = await runWeb(prog, chunks);
  assert.equal(native.status, status, prog + ': native status');
  assert.equal(web.status, status, prog + ': web status');
  assert.equal(web.fed, chunks.length, prog + ': the web run ended before all its keys');
  const n = maskLocations(native.screen);
  const w = maskLocations(web.screen);
  assert.equal(w.locations.length, n.locations.length, 'fatal messages on the terminal');
  // Byte for byte, as latin1 text so that a difference shows where it is.
  assert.equal(w.text, n.text);
  assert.deepEqual([...web.reports.keys()].sort(), [...native.reports.keys()].sort(), 'report names');
  for (const [name, bytes] of native.reports) {
    assert.ok(bytes.equals(web.reports.get(name)), 'report ' + name + ' differs');
  }
  return { native, web, locations: w.locations };
}

test('channel with the realistic data and option o', async () => {
  const chunks = lines('rep1', 'd', 'Jan Kowalski', ...CHANNEL_DATA, 'o', '', 'k');
  const { web } = await compare('channel', chunks, 0);
  // The page learns the name at once: an empty report first, then each
  // closed section (data, results) with its own bytes alone, from where the
  // bytes before end.
  assert.deepEqual(web.closes.map((c) => c.name), ['rep1', 'rep1', 'rep1']);
  assert.deepEqual(web.closes.map((c) => c.from), [0, 0, web.closes[1].bytes.length]);
  assert.equal(web.closes[0].bytes.length, 0);
  const [data, results] = [1, 2].map((k) => web.closes[k].bytes.toString('latin1'));
  assert.match(data, /^Jan Kowalski\r\n/);
  assert.doesNotMatch(data, /WYNIKI/);
  assert.match(results, /WYNIKI - koryto po regulacji\r\n[^]*Qrd = 46\.3059 {4}m3\/dobe/);
  assert.doesNotMatch(results, /Jan Kowalski/);
  assert.deepEqual(web.unkept, []);
});

// The exercise's bend, and others: layouts of other sizes (rm 355, l 1350
// ends with a radius of 10^10, where a last bit of a sine or cosine reaches
// the 8th digit of the offset point) check that the printed figures agree.
test('bend with rm 100, l 600 and option o, and other layouts', async () => {
  for (const [rm, l] of [['100', '600'], ['355', '1350'], ['40', '150'], ['400', '1500']]) {
    const chunks = lines('luk1', 'd', rm, l, '', 'o', 'k');
    const { web } = await compare('bend', chunks, 0);
    assert.deepEqual([...web.reports.keys()], ['c:luk1.txt']);
    const report = web.reports.get('c:luk1.txt');
    assert.match(report.toString('latin1'), /kat fim=/);
    // A close per part, each handing its part's bytes alone: no byte twice.
    assert.ok(web.closes.length > 10, web.closes.length + ' closes');
    assert.equal(web.closes.reduce((n, c) => n + c.bytes.length, 0), report.length);
  }
});

// The fatal stop: its message on standard output, which is the terminal,
// and a location of its own for every failing place.
test('1,5 at a number prompt stops with 106, an arithmetic fault with its code, each place its own location', async () => {
  const cases = [
    { prog: 'channel', keys: lines('rep1', 'd', 'Jan', '1,5'), status: 106 },
    { prog: 'channel', keys: lines('rep1', 'd', 'Jan', '350', '1,5'), status: 106 },
    { prog: 'channel', keys: lines('rep1', 'd', 'Jan', ...CHANNEL_DATA, 'b', '0', 'o'), status: 207 },
    { prog: 'bend', keys: lines('luk1', 'd', '1,5'), status: 106 },
    { prog: 'bend', keys: lines('luk1', 'd', '100', '1,5'), status: 106 },
    { prog: 'bend', keys: lines('luk1', 'd', '0', '600'), status: 200 },
  ];
  const seen = new Set();
  for (const c of cases) {
    const { web, locations } = await compare(c.prog, c.keys, c.status);
    assert.equal(locations.length, 1);
    const end = c.prog === 'channel' ? '!' : '.';
    assert.ok(web.screen.toString('latin1').endsWith(end + '\r\n'), 'message ends with ' + end);
    const key = c.prog + ' ' + locations[0];
    assert.ok(!seen.has(key), c.prog + ': two failing places share the location ' + locations[0]);
    seen.add(key);
  }
});

test('Ctrl-C at a prompt ends with 255', async () => {
  const cases = [
    { prog: 'channel', keys: ['\x03'] },                               // the report name
    { prog: 'channel', keys: [...lines('rep1', 'd', 'Jan', '350'), '0.', '\x03'] },  // a number, half typed
    { prog: 'bend', keys: [...lines('luk1'), '\x03'] },                 // the menu
    { prog: 'bend', keys: [...lines('luk1', 'd', '100'), '\x03'] },     // l
  ];
  for (const c of cases) {
    const { web } = await compare(c.prog, c.keys, 255);
    assert.ok(web.screen.toString('latin1').includes('^C\r\n'), c.prog + ': ^C shown');
  }
});

// Keys as a terminal sends them: Backspace as 127, an arrow and F1 as
// escape sequences (nothing), Alt+x (nothing), and a lone Esc, which clears
// the line once its wait has run out.
test('keys through the same key decoder, line editor and lone-Esc wait', async () => {
  const chunks = ['rep9', '\x1b', 'x\x7f\x1b[A\x1bOP\x1bxrep1\r', 'k\r'];
  const { web } = await compare('channel', chunks, 0);
  assert.deepEqual([...web.reports.keys()], ['rep1']);
});

test('channel with an empty report name writes its sections on the terminal', async () => {
  const chunks = lines('', 'd', 'Jan Kowalski', ...CHANNEL_DATA, 'o', '', 'k');
  const { web } = await compare('channel', chunks, 0);
  assert.equal(web.closes.length, 0, 'no report file');
  assert.deepEqual(web.unkept, [{ name: '', onScreen: true }], 'the page is told');
  // On the terminal the sections' Polish letters are UTF-8, as every text.
  const text = web.screen.toString('utf8');
  assert.ok(text.includes('wyjściowe - przed regulacją'), 'the data section');
  assert.ok(text.includes('WYNIKI - koryto po regulacji'), 'the results section');
});

// A report named /dev/tty: the terminal, as natively, its bytes among the
// screen's in their order; no file for the page, which is told so.
test('channel with the report /dev/tty writes it on the terminal', async () => {
  const chunks = lines('/dev/tty', 'd', 'Jan Kowalski', ...CHANNEL_DATA, 'o', '', 'k');
  const { native, web } = await compare('channel', chunks, 0);
  assert.equal(web.closes.length, 0, 'no report file');
  assert.deepEqual(web.unkept, [{ name: '/dev/tty', onScreen: true }]);
  for (const [run, screen] of [['native', native.screen], ['web', web.screen]]) {
    assert.ok(screen.includes(Buffer.from('  WYNIKI - koryto po regulacji\r\n', 'latin1')), run);
  }
});

// A report name with Polish letters: the programs name the file in code page
// 852, the page gets the name as text.
test('report names with Polish letters reach the page as text', async () => {
  const cases = [
    ['channel', 'łuk', 'łuk'], ['channel', 'Łódź12', 'Łódź12'],
    ['bend', 'łuk', 'c:łuk.txt'], ['bend', 'Łódź12', 'c:Łódź12.txt'], ['bend', 'ąę', 'c:ąę.txt'],
  ];
  for (const [prog, typed, name] of cases) {
    const chunks = prog === 'channel' ? lines(typed, 'd', 'Jan', ...CHANNEL_DATA, 'k')
                                      : lines(typed, 'd', '100', '600', '', 'k');
    const { native, web } = await compare(prog, chunks, 0);
    assert.deepEqual([...native.reports.keys()], [name], prog + ' ' + typed + ': natively');
    assert.deepEqual([...new Set(web.closes.map((c) => c.name))], [name], prog + ' ' + typed);
  }
});

test('a student name with Polish letters typed in UTF-8 reaches the report in code page 852', async () => {
  const chunks = lines('rep1', 'd', 'Łukasz Żółć', ...CHANNEL_DATA, 'k');
  const { web } = await compare('channel', chunks, 0);
  const report = web.reports.get('rep1');
  assert.ok(report.subarray(0, 11).equals(Buffer.from([0x9d, 0x75, 0x6b, 0x61, 0x73, 0x7a, 0x20, 0xbd, 0xa2, 0x88, 0x86])),
    'name bytes ' + report.subarray(0, 11).toString('hex'));
});

test('a page terminal smaller than 80 x 25 is refused', async () => {
  for (const size of [{ cols: 80, rows: 24 }, { cols: 79, rows: 25 }]) {
    const web = await runWeb('bend', [], size);
    assert.equal(web.status, 1);
    assert.equal(web.screen.toString(),
      `bend: the terminal must have at least 80 columns and 25 rows (it has ${size.cols} x ${size.rows})\n`);
  }
});
