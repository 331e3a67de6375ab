// The page of the web edition: one of the programs in an 80 x 25 terminal
// (xterm.js, DOM renderer), its report and drawing beside it (report.js),
// and every closed section kept in the browser (stored.js).  This script
// holds the terminal and the run shown in it; each run is one object, and
// the program's module of a run speaks to the page only while it is the
// run shown.
// Chromium compiles the script's functions while it loads, not each at
// its first call on the page's thread (docs/web.md, the start-up):
//# allFunctionsCalledOnLoad
'use strict';

(function () {
  var $ = KtPage.$;
  var t = KtLanguage.t;
  var COLS = 80, ROWS = 25;
  var PROGRAMS = {
    channel: { script: 'channel.js', factory: 'createChannel' },
    bend: { script: 'bend.js', factory: 'createBend' }
  };

  // The program of a name, or null: the names of the table alone, not
  // those every object answers to (constructor, __proto__, toString ...).
  function programOf(name) {
    return typeof name === 'string' && Object.prototype.hasOwnProperty.call(PROGRAMS, name)
      ? PROGRAMS[name] : null;
  }

  // The program asked for in the address starts loading before anything
  // else is done.
  var asked = new URLSearchParams(location.search).get('program');
  if (programOf(asked)) KtPage.loadScript(programOf(asked).script).catch(function () {});

  // ---- The terminal ------------------------------------------------------

  var FONT_SIZE = 15;  // the letters' size wherever the 80 columns fit
  var term = new Terminal({
    cols: COLS, rows: ROWS,
    fontFamily: '"DejaVu Sans Mono", Consolas, "Liberation Mono", "Courier New", monospace',
    fontSize: FONT_SIZE,
    cursorBlink: false,
    scrollback: 0
  });
  term.open($('terminal'));
  // The keys go to the program through xterm.js's hidden text field: named
  // for a screen reader in the page's words, with the keys that leave it.
  KtLanguage.say(term.textarea, 'aria-label', 'Keys for the program in the terminal');
  term.textarea.setAttribute('aria-describedby', 'terminal-keys');

  // Tab and Shift+Tab are the browser's: they move the focus out of the
  // terminal, forward and back, so that the report and the rest of the page
  // are reached by keyboard.  The programs' line editor takes no Tab (the
  // key gives nothing there, and Shift+Tab's sequence is dropped whole by the
  // key decoder), so the programs lose nothing.
  term.attachCustomKeyEventHandler(function (e) {
    return !(e.key === 'Tab' && !e.ctrlKey && !e.altKey && !e.metaKey);
  });

  // On a narrow screen (a phone held upright) the 80 columns at 15 px are
  // wider than the page: the letters are made smaller until the whole
  // terminal fits the width, and the page says that turning the phone reads
  // better.  Pinch zoom stays, and does not change the width measured here
  // (the layout's, not the zoomed view's).  Recomputed whenever the width
  // changes.
  var FONT_MIN = 4, FONT_STEP = 0.25;
  function terminalWidth() {
    return $('terminal').getBoundingClientRect().width;
  }
  function setFontSize(size) {
    if (term.options.fontSize !== size) term.options.fontSize = size;
  }
  function fitTerminal() {
    var body = getComputedStyle(document.body);
    var room = document.body.clientWidth - parseFloat(body.paddingLeft) - parseFloat(body.paddingRight);
    setFontSize(FONT_SIZE);
    var width = terminalWidth();
    if (width > room && width > 0) {
      // The columns' width follows the letters' size closely; the steps
      // after the first guess take up what rounding leaves.
      var size = Math.max(FONT_MIN, Math.floor(FONT_SIZE * room / width / FONT_STEP) * FONT_STEP);
      setFontSize(size);
      while (terminalWidth() > room && size > FONT_MIN) {
        size = Math.max(FONT_MIN, size - FONT_STEP);
        setFontSize(size);
      }
    }
    var touch = navigator.maxTouchPoints > 0 || window.matchMedia('(pointer: coarse)').matches;
    $('turn-note').hidden = !(term.options.fontSize < FONT_SIZE && touch && window.innerHeight > window.innerWidth);
  }
  var fitWidth = -1;
  function refit() {
    if (document.body.clientWidth === fitWidth) return;
    fitWidth = document.body.clientWidth;
    fitTerminal();
  }
  fitTerminal();
  fitWidth = document.body.clientWidth;
  window.addEventListener('resize', refit);
  window.addEventListener('orientationchange', refit);
  if (document.fonts && document.fonts.ready) document.fonts.ready.then(fitTerminal);

  // ---- The screen for a screen reader -----------------------------------
  //
  // xterm.js's DOM renderer hides its rows from assistive technology: the
  // page keeps the 25 rows as text of its own (#screen-text, updated at the
  // next frame after each write, the line being typed with them), and says
  // in a polite log (#screen-said) the rows the program has changed since
  // it last spoke.  It speaks at most once every SAY_MS, the rows changed in
  // between together, so that a pasted session's screens come as a few
  // announcements and not as a flood.  The echo of the keys typed is not
  // said again (the screen reader says the keys itself): a change of the
  // cursor's row made of the keys typed since, or a rub-out, is left out.
  var SAY_MS = 250, SAY_SETTLE_MS = 60, SAID_KEPT = 20;
  var rowNodes = [];
  for (var y = 0; y < ROWS; y++) rowNodes.push($('screen-text').appendChild(document.createElement('div')));
  var spoken = [];     // each row as last said
  var typed = '';      // the printable keys typed since then
  var sayTimer = null, saidAt = -Infinity, copying = false;

  // A row's text, cell by cell: xterm.js's translateToString steps back on
  // a cell whose code has its top bit set and never ends (a RangeError once
  // its text is too long); a report written to /dev/tty leaves such cells
  // from its code page 852 bytes.  The second cell of a wide letter has no
  // width and is skipped.
  var cell;
  function rowText(y) {
    var buffer = term.buffer.active;
    var line = buffer.getLine(buffer.viewportY + y);
    if (!line) return '';
    var chars = [];
    for (var x = 0; x < line.length; x++) {
      cell = line.getCell(x, cell);
      if (cell.getWidth() !== 0) chars.push(cell.getChars() || ' ');
    }
    return chars.join('').replace(/ +$/, '');
  }

  function copyScreen() {
    if (!copying) return;
    copying = false;
    for (var y = 0; y < ROWS; y++) {
      var text = rowText(y);
      if (rowNodes[y].textContent !== text) rowNodes[y].textContent = text;
    }
  }

  function isEcho(y, before, after) {
    if (typed === '' || y !== term.buffer.active.cursorY) return false;
    var common = 0;
    while (common < before.length && common < after.length && before[common] === after[common]) common++;
    var added = after.slice(common);
    return added === '' || typed.indexOf(added) >= 0;
  }

  function say() {
    sayTimer = null;
    var lines = [];
    for (var y = 0; y < ROWS; y++) {
      var text = rowText(y);
      if (text === spoken[y]) continue;
      if (!isEcho(y, spoken[y], text) && text.trim() !== '') lines.push(text.trim());
      spoken[y] = text;
    }
    typed = '';
    if (lines.length === 0) return;
    saidAt = performance.now();
    var log = $('screen-said');
    var said = document.createElement('p');
    said.textContent = lines.join('\n');
    log.appendChild(said);
    while (log.childNodes.length > SAID_KEPT) log.removeChild(log.firstChild);
  }

  function screenChanged() {
    if (!copying) {
      copying = true;
      requestAnimationFrame(copyScreen);
      setTimeout(copyScreen, 100);  // a hidden page draws no frames
    }
    if (!sayTimer) sayTimer = setTimeout(say, Math.max(SAY_SETTLE_MS, saidAt + SAY_MS - performance.now()));
  }

  function screenCleared() {
    for (var y = 0; y < ROWS; y++) spoken[y] = '';
    typed = '';
  }
  screenCleared();
  term.onWriteParsed(screenChanged);

  // The run shown in the terminal: {program, started, ended, module,
  // pending (keys typed before its module is there)}.
  var run = null;

  // A benchmark may set window.ktTiming before the page loads: it learns
  // when a key arrives from the terminal and when the program's next output
  // has been written to the screen.
  var timing = window.ktTiming || null;

  term.onData(function (data) {
    if (timing) timing.key(performance.now());
    typed += data.replace(/\x1b\[[0-9;]*[A-Za-z~]|[\x00-\x1f\x7f]/g, '');
    if (!run) return;
    if (run.ended) {
      if (data === '\r') start(run.program);
      return;
    }
    if (run.module) run.module.ktInput(data);
    else run.pending.push(data);
  });

  // The status line, in the page's language: its text (a msgid and its
  // values) is kept, to be said anew when the language changes.
  var status = null;
  function setStatus() {
    status = Array.prototype.slice.call(arguments);
    $('status').textContent = t.apply(null, status);
  }
  // The titles name the program shown, in the page's language.
  function setTitles(program) {
    document.title = t('%1 in the browser', program);
    $('title-program').textContent = program === 'bend' ? t('%1 (the bend)', program)
                                                         : t('%1 (the channel)', program);
  }

  // ---- A run -------------------------------------------------------------

  function start(program) {
    var entry = programOf(program);
    if (!entry) return;
    var old = run;
    if (old && !old.ended) {
      if (!window.confirm(t('Program %1 is still running. Break it off?', old.program))) return;
      old.ended = true;
      if (old.module) old.module.ktInput('\x03');  // the break key ends it
    }
    var me = { program: program, started: new Date(), ended: false, module: null, pending: [] };
    run = me;
    try { history.replaceState(null, '', '?program=' + program); } catch (e) { /* file:// */ }
    setTitles(program);
    document.querySelectorAll('button.program').forEach(function (b) {
      b.setAttribute('aria-pressed', String(b.dataset.program === program));
    });
    term.reset();
    screenCleared();
    term.focus();
    KtReport.begin(me);
    setStatus('Program %1 is running.', program);

    KtPage.loadScript(entry.script).then(function () {
      return window[entry.factory]({
        ktOutput: function (bytes) {
          if (run !== me) return;
          if (timing) term.write(bytes.slice(), function () { timing.written(performance.now()); });
          else term.write(bytes.slice());
        },
        ktSize: function () { return { cols: COLS, rows: ROWS }; },
        ktReportClosed: function (name, bytes, from) { if (run === me) KtReport.closed(me, name, bytes, from); },
        ktReportUnkept: function (name, onScreen) { if (run === me) KtReport.unkept(me, name, onScreen); },
        ktWaiting: function () { if (run === me) KtReport.quiet(me); },
        ktExit: function (status) {
          if (run !== me) return;
          KtReport.quiet(me);
          ended(me, status);
        }
      });
    }).then(function (m) {
      me.module = m;
      var keys = me.pending;
      me.pending = [];
      if (!me.ended) keys.forEach(function (k) { m.ktInput(k); });
    }).catch(function (e) {
      if (run === me && !me.ended) {
        me.ended = true;
        setStatus('Program %1 could not be started: %2', program, e.message);
      }
    });
  }

  function ended(me, status) {
    me.ended = true;
    setStatus('Program %1 ended with status %2. Enter starts it again.', me.program, status);
    term.write('\r\n\x1b[7m ' + $('status').textContent + ' \x1b[0m');
  }

  window.addEventListener('beforeunload', function (e) {
    if (run && !run.ended) {
      e.preventDefault();
      e.returnValue = '';
    }
  });

  // ---- Start -------------------------------------------------------------

  document.querySelectorAll('button.program').forEach(function (b) {
    b.addEventListener('click', function () { start(b.dataset.program); });
  });
  if (programOf(asked)) start(asked);
  else term.write(t('Choose a program with a button at the top of the page: channel or bend.') + '\r\n');
  // The stored reports are listed once the page is idle (within a second):
  // the first prompt does not wait for the database.
  if (window.requestIdleCallback) requestIdleCallback(function () { KtStored.start(); }, { timeout: 1000 });
  else setTimeout(KtStored.start, 0);

  // ---- The language --------------------------------------------------------

  // (The switch itself is language.js's, as on the teacher's page.)
  KtLanguage.onChange(function () {
    if (run) setTitles(run.program);
    if (status) $('status').textContent = t.apply(null, status);
  });
})();
