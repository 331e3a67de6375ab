// The page of the web edition: one of the programs in an 80 x 25 terminal
// (xterm.js, DOM renderer), its report and drawing beside it (report.js),
// and every closed section kept in the browser (stored.js).  This script
// holds the terminal and the run shown in it; each run is one object, and
// the program's module of a run speaks to the page only while it is the
// run shown.
'use strict';

(function () {
  var $ = KtPage.$;
  var COLS = 80, ROWS = 25;
  var PROGRAMS = {
    channel: { script: 'channel.js', factory: 'createChannel', what: 'koryto' },
    bend: { script: 'bend.js', factory: 'createBend', what: 'łuk' }
  };

  // The program asked for in the address starts loading before anything
  // else is done.
  var asked = new URLSearchParams(location.search).get('program');
  if (PROGRAMS[asked]) KtPage.loadScript(PROGRAMS[asked].script).catch(function () {});

  // ---- The terminal ------------------------------------------------------

  var term = new Terminal({
    cols: COLS, rows: ROWS,
    fontFamily: '"DejaVu Sans Mono", Consolas, "Liberation Mono", "Courier New", monospace',
    fontSize: 15,
    cursorBlink: false,
    scrollback: 0
  });
  term.open($('terminal'));

  // The run shown in the terminal: {program, started, ended, module,
  // pending (keys typed before its module is there)}.
  var run = null;

  // A benchmark may set window.ktTiming before the page loads: it learns
  // when a key arrives from the terminal and when the program's next output
  // has been written to the screen.
  var timing = window.ktTiming || null;

  term.onData(function (data) {
    if (timing) timing.key(performance.now());
    if (!run) return;
    if (run.ended) {
      if (data === '\r') start(run.program);
      return;
    }
    if (run.module) run.module.ktInput(data);
    else run.pending.push(data);
  });

  function setStatus(text) { $('status').textContent = text; }

  // ---- A run -------------------------------------------------------------

  function start(program) {
    if (!PROGRAMS[program]) return;
    var old = run;
    if (old && !old.ended) {
      if (!window.confirm('Program ' + old.program + ' jeszcze działa. Przerwać go?')) return;
      old.ended = true;
      if (old.module) old.module.ktInput('\x03');  // the break key ends it
    }
    var me = { program: program, started: new Date(), ended: false, module: null, pending: [] };
    run = me;
    try { history.replaceState(null, '', '?program=' + program); } catch (e) { /* file:// */ }
    document.title = program + ' w przeglądarce';
    $('title-program').textContent = program + ' (' + PROGRAMS[program].what + ')';
    document.querySelectorAll('button.program').forEach(function (b) {
      b.setAttribute('aria-pressed', String(b.dataset.program === program));
    });
    term.reset();
    term.focus();
    KtReport.begin(me);
    setStatus('Program ' + program + ' działa.');

    var entry = PROGRAMS[program];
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
        setStatus('Programu ' + program + ' nie udało się uruchomić: ' + e.message);
      }
    });
  }

  function ended(me, status) {
    me.ended = true;
    var text = 'Program ' + me.program + ' zakończył się ze stanem ' + status +
               '. Enter uruchamia go ponownie.';
    setStatus(text);
    term.write('\r\n\x1b[7m ' + text + ' \x1b[0m');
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
  KtStored.start();
  if (PROGRAMS[asked]) start(asked);
  else term.write('Wybierz program przyciskiem u góry strony: channel albo bend.\r\n');
})();
