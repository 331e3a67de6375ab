// The report and its drawing: the report's closed sections as text with a
// link to its exact bytes, and the drawing of its latest design as SVG with
// its own link.  The panels show one run at a time: everything they hold
// (the bytes, the object URLs, a drawing on its way) belongs to that run and
// is given up when the next one begins.
//
// A run may close sections faster than a page can show them (a pasted
// session closes dozens a second), so the work of a closed section is that
// of its own bytes: they are added to the run's copy of the report and
// decoded alone, and the panel shows the new text at the next frame.  What
// takes the whole report (storing it, its download link, its drawing) is
// done when the program waits for a key or has ended, and in a long stream
// of sections at most once a frame and at most a fifth of the time.
// Chromium compiles the script's functions while it loads, not each at
// its first call on the page's thread (docs/web.md, the start-up):
//# allFunctionsCalledOnLoad
'use strict';

var KtReport = (function () {
  var $ = KtPage.$;
  var say = KtLanguage.say;

  // The run whose report the panels show, or null before the first run:
  //   run, name       the run, the report's name (null before it is made)
  //   unkept          the report is no file (name '' or a device), with
  //                   onScreen: then there is nothing to show or keep
  //   bytes, length   the report so far: bytes[0 .. length), room to grow
  //   text            decoded text not yet in the panel; cr: a CR held
  //                   back from the end of the bytes so far (a CR LF may be
  //                   split between two sections)
  //   piece, pieceLength  the panel's last piece of text (see showText)
  //   quiet           the program waits for a key or has ended
  //   fresh           the panel's text and size are up to date
  //   kept, drawn     stored and drawn as the bytes are now
  //   solved          the worked solution (solution.js) has the bytes as
  //                   they are now; they are handed over when the program
  //                   waits for a key or has ended, and worked out there
  //                   once the input is idle
  //   url, urlLength  the download link's object URL and the bytes in it
  //   drawingUrl      the drawing's object URL
  //   heavyAt, heavyCost  the last whole-report work: when, how long (ms)
  //   frame           a frame is asked for
  var shown = null;

  // The drawing module (plot.js), loaded at the first drawing and kept for
  // every run after: a call draws from the bytes it is given alone, in the
  // page's language (the catalogue handed over at its start and at each
  // switch of the language).
  var plotReady = null;
  var plot = null;
  function plotModule() {
    if (!plotReady) {
      plotReady = KtPage.loadScript('vendor/fflate.js').then(function () { return KtPage.loadScript('plot.js'); })
        .then(function () { return createPlot(); })
        .then(function (p) { setPlotCatalogue(p, KtLanguage.catalogue()); return p; });
      plotReady.then(function (p) { plot = p; }, function () { plotReady = null; });
    }
    return plotReady;
  }
  // The drawing and the solution shown are made again in the new language.
  KtLanguage.onChange(function () {
    if (!plot) return;
    setPlotCatalogue(plot, KtLanguage.catalogue());
    if (shown && shown.name !== null && !shown.unkept && shown.length > 0) {
      shown.drawn = false;
      shown.solved = false;
      soon(shown);
    }
  });

  // The drawing's name: the report's with ".svg" in place of ".txt", as
  // plot-report names it.
  function drawingName(name) {
    var base = /\.txt$/i.test(name) ? name.slice(0, -4) : name;
    return KtPage.downloadName(base + '.svg');
  }

  // Code page 852 bytes with CR LF line ends as text for the page: the text
  // of each byte, and CR LF as LF.
  var CHARS = [];
  for (var b = 0; b < 256; b++) CHARS.push(b < 128 ? String.fromCharCode(b) : String.fromCodePoint(CP852_HIGH[b - 128]));

  function decodeInto(view, bytes) {
    if (bytes.length === 0) return;
    var parts = [];
    var i = 0;
    if (view.cr) {
      view.cr = false;
      if (bytes[0] !== 10) parts.push('\r');
    }
    for (; i < bytes.length; i++) {
      var c = bytes[i];
      if (c === 13) {
        if (i + 1 === bytes.length) { view.cr = true; break; }
        if (bytes[i + 1] === 10) continue;
      }
      parts.push(CHARS[c]);
    }
    view.text += parts.join('');
  }

  // The new bytes after the ones so far; the room doubles as it fills.
  function append(view, bytes) {
    var need = view.length + bytes.length;
    if (need > view.bytes.length) {
      var grown = new Uint8Array(Math.max(need, 2 * view.bytes.length, 4096));
      grown.set(view.bytes.subarray(0, view.length));
      view.bytes = grown;
    }
    view.bytes.set(bytes, view.length);
    view.length = need;
    decodeInto(view, bytes);
  }

  function whole(view) {
    return view.bytes.slice(0, view.length);
  }

  function setUrl(view, key, url) {
    if (view[key]) URL.revokeObjectURL(view[key]);
    view[key] = url;
  }

  // The download link with the bytes as they are now (bytes: a copy of
  // them at hand).
  function linkReport(view, bytes) {
    if (view.url && view.urlLength === view.length) return;
    var link = $('report-download');
    var blob = new Blob([bytes || whole(view)], { type: 'application/octet-stream' });
    setUrl(view, 'url', URL.createObjectURL(blob));
    view.urlLength = view.length;
    link.href = view.url;
  }

  // A click on the link between two updates still gets every byte so far.
  $('report-download').addEventListener('click', function () {
    if (shown && shown.name !== null) linkReport(shown);
  });

  function showNone(view) {
    $('report-text').textContent = '';
    $('report-download').hidden = true;
    var info = $('report-info');
    if (view.name === null) {
      say(info, 'text', 'No report yet.');
    } else if (view.name === '') {
      say(info, 'text', 'Without a file name the report goes to the program\'s screen alone: it is ' +
                        'not here and not stored in the browser.');
    } else if (view.onScreen) {
      say(info, 'text', 'The report %1 goes to the program\'s screen, as in a terminal: it is not ' +
                        'here and not stored in the browser.', view.name);
    } else {
      say(info, 'text', 'The report %1 is no file: it is not here and not stored in the browser.',
          view.name);
    }
    showDrawing(view, null);
    KtSolution.show(view.unkept ? null : '', '');
  }

  // The panel's text goes in pieces of about PIECE characters, each a block
  // of its own, so that the browser lays out the new text alone and not the
  // whole report again at every frame.
  var PIECE = 16384;

  // The new text, the size and the link's name; the panel kept at its end.
  function showText(view) {
    var text = $('report-text');
    if (view.text) {
      if (view.piece && view.pieceLength < PIECE) {
        view.piece.appendData(view.text);
      } else {
        var block = document.createElement('span');
        block.style.display = 'block';
        view.piece = block.appendChild(document.createTextNode(view.text));
        view.pieceLength = 0;
        text.appendChild(block);
      }
      view.pieceLength += view.text.length;
      view.text = '';
    }
    var link = $('report-download');
    say($('report-info'), 'text', 'The report %1, %2.', view.name, KtPage.sizeText(view.length));
    link.download = KtPage.downloadName(view.name);
    say(link, 'text', 'Download the report (%1)', KtPage.downloadName(view.name));
    link.hidden = false;
    if (!view.url) linkReport(view);
    text.scrollTop = text.scrollHeight;
    view.fresh = true;
  }

  // The drawing, or none (svg empty or null): the image's new URL is set
  // before the old one is given back.
  function showDrawing(view, svg) {
    var img = $('drawing'), link = $('drawing-download');
    if (!svg) {
      setUrl(view, 'drawingUrl', null);
      img.hidden = true;
      img.removeAttribute('src');
      link.hidden = true;
      if (view.unkept) say($('drawing-info'), 'text', 'The drawing is made from the report\'s file: it will not be here.');
      else if (view.name) say($('drawing-info'), 'text', 'The report has nothing to draw yet.');
      else say($('drawing-info'), 'text', 'The drawing appears once a results section is closed.');
      return;
    }
    var url = URL.createObjectURL(new Blob([svg], { type: 'image/svg+xml' }));
    img.src = url;
    if (view.run.program === 'bend') say(img, 'alt', 'The plan of the bend from the report %1', view.name);
    else say(img, 'alt', 'The cross-sections of the channel from the report %1', view.name);
    img.hidden = false;
    link.href = url;
    link.download = drawingName(view.name);
    link.hidden = false;
    say($('drawing-info'), 'text', 'The drawing from the report %1.', view.name);
    setUrl(view, 'drawingUrl', url);
  }

  // What takes the whole report: stored, linked and drawn as it is now.
  // The drawing waits for the drawing module at the first time.
  function keepAndDraw(view) {
    var start = performance.now();
    var bytes = whole(view);
    if (!view.kept) {
      KtStored.keep({ program: view.run.program, started: view.run.started, name: view.name, bytes: bytes });
      linkReport(view, bytes);
      view.kept = true;
    }
    if (!view.drawn) {
      if (plot) {
        showDrawing(view, svgOfReport(plot, bytes, view.name));
        view.drawn = true;
      } else {
        plotModule().then(function () { if (shown === view) soon(view); }, function (e) {
          if (shown === view) say($('drawing-info'), 'text', 'The drawing could not be made: %1', e.message);
        });
      }
    }
    if (!view.solved && plot && view.quiet) {
      KtSolution.report(view.name, bytes, plot);
      view.solved = true;
    }
    view.heavyAt = performance.now();
    view.heavyCost = view.heavyAt - start;
  }

  function update(view) {
    view.frame = false;
    if (shown !== view || view.name === null || view.unkept) return;
    if (!view.fresh) showText(view);
    if (view.length === 0 || (view.kept && (view.drawn || !plot) && (view.solved || !view.quiet))) return;
    if (view.quiet || performance.now() - view.heavyAt >= 4 * view.heavyCost) keepAndDraw(view);
    else soon(view);
  }

  // The next frame; a hidden page draws none, and gets its turn from a timer
  // (its report is stored all the same).
  function soon(view) {
    if (view.frame) return;
    view.frame = true;
    var go = function () { if (view.frame) update(view); };
    requestAnimationFrame(go);
    setTimeout(go, 200);
  }

  // A new run: empty panels, and nothing left of the run before.
  function begin(run) {
    if (shown) {
      setUrl(shown, 'url', null);
      setUrl(shown, 'drawingUrl', null);
      shown.frame = false;
    }
    shown = {
      run: run, name: null, unkept: false, onScreen: false, bytes: new Uint8Array(0), length: 0,
      text: '', cr: false, piece: null, pieceLength: 0, quiet: false, fresh: true, kept: true, drawn: true, solved: true,
      url: null, urlLength: 0, drawingUrl: null, heavyAt: 0, heavyCost: 0, frame: false
    };
    showNone(shown);
  }

  // The run closed a section of its report (or created it, bytes empty):
  // the bytes new since the close before, from where they lie in the file
  // (0: the report anew).
  function closed(run, name, bytes, from) {
    var view = shown;
    if (!view || view.run !== run) return;
    if (from === 0 || name !== view.name) {
      view.name = name;
      view.length = 0;
      view.text = '';
      view.cr = false;
      view.piece = null;
      setUrl(view, 'url', null);
      $('report-text').textContent = '';
      if (view.drawingUrl) showDrawing(view, null);
      KtSolution.show('', '');
    }
    append(view, bytes);
    view.quiet = false;
    view.fresh = false;
    if (view.length > 0) {
      view.kept = false;
      view.drawn = false;
      view.solved = false;
    }
    soon(view);
  }

  // The run's report is no file of the page: the panel says where it goes.
  function unkept(run, name, onScreen) {
    var view = shown;
    if (!view || view.run !== run) return;
    view.name = name;
    view.unkept = true;
    view.onScreen = onScreen;
    showNone(view);
  }

  // The program waits for a key, or has ended: what is left is done now,
  // before the page goes on.
  function quiet(run) {
    var view = shown;
    if (!view || view.run !== run) return;
    view.quiet = true;
    if (!view.fresh || !view.kept || !view.drawn || !view.solved) update(view);
  }

  return { begin: begin, closed: closed, unkept: unkept, quiet: quiet };
})();
