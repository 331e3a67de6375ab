// The page of the web edition: one of the programs in an 80 x 25 terminal
// (xterm.js, DOM renderer), its report as text beside it with the exact
// bytes to download, the drawing of its latest design as SVG, and every
// closed section kept in the browser's IndexedDB.
'use strict';

(function () {
  var COLS = 80, ROWS = 25;
  var PROGRAMS = {
    channel: { script: 'channel.js', factory: 'createChannel', what: 'koryto' },
    bend: { script: 'bend.js', factory: 'createBend', what: 'łuk' }
  };

  // ---- Names and text ----------------------------------------------------

  // The name a report downloads under: the characters Windows file names
  // refuse become "_".
  function downloadName(name) {
    return (name || 'raport').replace(/[\\/:*?"<>|]/g, '_');
  }

  // The drawing's name: the report's with ".svg" in place of ".txt", as
  // plot-report names it.
  function drawingName(name) {
    var base = /\.txt$/i.test(name) ? name.slice(0, -4) : name;
    return downloadName(base + '.svg');
  }

  // Code page 852 bytes with CR LF line ends as text for the page.
  function decodeCp852(bytes) {
    var parts = [];
    for (var i = 0; i < bytes.length; i++) {
      var b = bytes[i];
      if (b === 13 && bytes[i + 1] === 10) continue;
      parts.push(b < 128 ? String.fromCharCode(b) : String.fromCodePoint(CP852_HIGH[b - 128]));
    }
    return parts.join('');
  }

  function sizeText(n) {
    return n + ' B';
  }

  function $(id) { return document.getElementById(id); }

  // ---- Scripts loaded when first needed ----------------------------------

  var loading = {};
  function loadScript(src) {
    if (!loading[src]) {
      loading[src] = new Promise(function (resolve, reject) {
        var s = document.createElement('script');
        s.src = src;
        s.onload = resolve;
        s.onerror = function () { delete loading[src]; reject(new Error('nie można wczytać ' + src)); };
        document.body.appendChild(s);
      });
    }
    return loading[src];
  }

  // The program asked for in the address starts loading before anything
  // else is done.
  var asked = new URLSearchParams(location.search).get('program');
  if (PROGRAMS[asked]) loadScript(PROGRAMS[asked].script).catch(function () {});

  // ---- The terminal ------------------------------------------------------

  var term = new Terminal({
    cols: COLS, rows: ROWS,
    fontFamily: '"DejaVu Sans Mono", Consolas, "Liberation Mono", "Courier New", monospace',
    fontSize: 15,
    cursorBlink: false,
    scrollback: 0
  });
  term.open($('terminal'));

  var run = null;  // the run shown in the terminal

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
    var me = {
      program: program, started: new Date(), ended: false, module: null, pending: [],
      reportName: null, reportBytes: null
    };
    run = me;
    try { history.replaceState(null, '', '?program=' + program); } catch (e) { /* file:// */ }
    document.title = program + ' w przeglądarce';
    $('title-program').textContent = program + ' (' + PROGRAMS[program].what + ')';
    document.querySelectorAll('button.program').forEach(function (b) {
      b.setAttribute('aria-pressed', String(b.dataset.program === program));
    });
    term.reset();
    term.focus();
    showReport(me);
    setStatus('Program ' + program + ' działa.');

    var entry = PROGRAMS[program];
    loadScript(entry.script).then(function () {
      return window[entry.factory]({
        ktOutput: function (bytes) {
          if (run !== me) return;
          if (timing) term.write(bytes.slice(), function () { timing.written(performance.now()); });
          else term.write(bytes.slice());
        },
        ktSize: function () { return { cols: COLS, rows: ROWS }; },
        ktReportClosed: function (name, bytes) { if (run === me) reportClosed(me, name, bytes.slice()); },
        ktExit: function (status) { if (run === me) ended(me, status); }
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

  // ---- The report and its drawing ----------------------------------------

  var reportUrl = null, drawingUrl = null;

  function showReport(me) {
    var link = $('report-download');
    if (reportUrl) URL.revokeObjectURL(reportUrl);
    reportUrl = null;
    if (me.reportName === null) {
      $('report-info').textContent = 'Jeszcze nie ma raportu.';
      $('report-text').textContent = '';
      link.hidden = true;
      showDrawing(null, null);
      return;
    }
    $('report-info').textContent = 'Raport ' + me.reportName + ', ' + sizeText(me.reportBytes.length) + '.';
    $('report-text').textContent = decodeCp852(me.reportBytes);
    reportUrl = URL.createObjectURL(new Blob([me.reportBytes], { type: 'application/octet-stream' }));
    link.href = reportUrl;
    link.download = downloadName(me.reportName);
    link.textContent = 'Pobierz raport (' + downloadName(me.reportName) + ')';
    link.hidden = false;
  }

  function reportClosed(me, name, bytes) {
    me.reportName = name;
    me.reportBytes = bytes;
    showReport(me);
    var text = $('report-text');
    text.scrollTop = text.scrollHeight;
    if (bytes.length > 0) {
      store(me).then(listStored, function (e) {
        $('stored-info').textContent = 'Przeglądarka nie zapisała raportu: ' + e.message;
      });
      drawSoon(me);
    }
  }

  // The drawing follows the report; sections closing in a quick run are
  // drawn once, from the latest bytes.
  var plot = null, drawPending = false;
  function drawSoon(me) {
    if (drawPending) return;
    drawPending = true;
    var ready = plot ? Promise.resolve(plot) : loadScript('plot.js').then(function () {
      return createPlot();
    }).then(function (p) { plot = p; return p; });
    ready.then(function (p) {
      setTimeout(function () {
        drawPending = false;
        if (run !== me) return;
        showDrawing(svgOfReport(p, me.reportBytes, me.reportName), me.reportName);
      }, 0);
    }, function (e) {
      drawPending = false;
      $('drawing-info').textContent = 'Rysunku nie udało się przygotować: ' + e.message;
    });
  }

  function showDrawing(svg, name) {
    var img = $('drawing'), link = $('drawing-download');
    if (!svg) {
      if (drawingUrl) URL.revokeObjectURL(drawingUrl);
      drawingUrl = null;
      img.hidden = true;
      img.removeAttribute('src');
      link.hidden = true;
      $('drawing-info').textContent = name ? 'W raporcie nie ma jeszcze czego narysować.'
                                           : 'Rysunek pojawi się po zamknięciu sekcji wyników.';
      return;
    }
    var old = drawingUrl;
    drawingUrl = URL.createObjectURL(new Blob([svg], { type: 'image/svg+xml' }));
    img.src = drawingUrl;
    img.alt = run && run.program === 'bend' ? 'Plan łuku z raportu ' + name
                                             : 'Przekroje koryta z raportu ' + name;
    img.hidden = false;
    link.href = drawingUrl;
    link.download = drawingName(name);
    link.hidden = false;
    $('drawing-info').textContent = 'Rysunek z raportu ' + name + '.';
    if (old) URL.revokeObjectURL(old);
  }

  // ---- Stored reports (IndexedDB) ----------------------------------------

  var dbPromise = null;
  function db() {
    if (!dbPromise) {
      dbPromise = new Promise(function (resolve, reject) {
        var r = indexedDB.open('river-training-reports', 1);
        r.onupgradeneeded = function () { r.result.createObjectStore('reports', { keyPath: 'key' }); };
        r.onsuccess = function () { resolve(r.result); };
        r.onerror = function () { reject(r.error); };
      });
    }
    return dbPromise;
  }

  function request(mode, work) {
    return db().then(function (d) {
      return new Promise(function (resolve, reject) {
        var t = d.transaction('reports', mode);
        var r = work(t.objectStore('reports'));
        t.oncomplete = function () { resolve(r.result); };
        t.onerror = t.onabort = function () { reject(t.error || new Error('IndexedDB')); };
      });
    });
  }

  function store(me) {
    var started = me.started.toISOString();
    return request('readwrite', function (s) {
      return s.put({
        key: me.program + '|' + me.reportName + '|' + started,
        program: me.program, name: me.reportName, started: started,
        size: me.reportBytes.length, bytes: me.reportBytes
      });
    });
  }

  var storedUrls = [];
  function listStored() {
    return request('readonly', function (s) { return s.getAll(); }).then(function (all) {
      storedUrls.forEach(function (u) { URL.revokeObjectURL(u); });
      storedUrls = [];
      all.sort(function (a, b) { return a.started < b.started ? 1 : a.started > b.started ? -1 : 0; });
      var body = $('stored').querySelector('tbody');
      body.replaceChildren();
      all.forEach(function (r) {
        var tr = document.createElement('tr');
        tr.dataset.key = r.key;
        [r.program, r.name, new Date(r.started).toLocaleString('pl-PL'), sizeText(r.size)]
          .forEach(function (text) {
            var td = document.createElement('td');
            td.textContent = text;
            tr.appendChild(td);
          });
        var a = document.createElement('a');
        var url = URL.createObjectURL(new Blob([r.bytes], { type: 'application/octet-stream' }));
        storedUrls.push(url);
        a.href = url;
        a.download = downloadName(r.name);
        a.textContent = downloadName(r.name);
        var del = document.createElement('button');
        del.type = 'button';
        del.textContent = 'Usuń';
        del.setAttribute('aria-label', 'Usuń raport ' + r.name + ' z ' + tr.children[2].textContent);
        del.addEventListener('click', function () {
          request('readwrite', function (s) { return s.delete(r.key); }).then(listStored);
        });
        [a, del].forEach(function (el) {
          var td = document.createElement('td');
          td.appendChild(el);
          tr.appendChild(td);
        });
        body.appendChild(tr);
      });
      $('stored').hidden = all.length === 0;
      $('stored-info').textContent = all.length === 0
        ? 'Nie ma zapisanych raportów. Każda zamknięta sekcja raportu jest od razu zapisywana w przeglądarce.'
        : 'Raporty zapisane w tej przeglądarce (każda zamknięta sekcja od razu):';
    });
  }

  // ---- Start -------------------------------------------------------------

  document.querySelectorAll('button.program').forEach(function (b) {
    b.addEventListener('click', function () { start(b.dataset.program); });
  });
  listStored().catch(function (e) {
    $('stored-info').textContent = 'Przeglądarka nie daje miejsca na raporty: ' + e.message;
  });
  if (PROGRAMS[asked]) start(asked);
  else term.write('Wybierz program przyciskiem u góry strony: channel albo bend.\r\n');
})();
