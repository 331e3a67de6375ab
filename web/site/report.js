// The report and its drawing: the report's closed sections as text with a
// link to its exact bytes, and the drawing of its latest design as SVG with
// its own link.  The panels show one run at a time: everything they hold
// (the bytes, the object URLs, a drawing on its way) belongs to that run and
// is given up when the next one begins.
'use strict';

var KtReport = (function () {
  var $ = KtPage.$;

  // The run whose report the panels show: {run, name, bytes, reportUrl,
  // drawingUrl, drawPending}; null before the first run.
  var shown = null;

  // The drawing module (plot.js), loaded at the first drawing and kept for
  // every run after: a call draws from the bytes it is given alone.
  var plotReady = null;
  function plotModule() {
    if (!plotReady) {
      plotReady = KtPage.loadScript('plot.js').then(function () { return createPlot(); });
      plotReady.catch(function () { plotReady = null; });
    }
    return plotReady;
  }

  // The drawing's name: the report's with ".svg" in place of ".txt", as
  // plot-report names it.
  function drawingName(name) {
    var base = /\.txt$/i.test(name) ? name.slice(0, -4) : name;
    return KtPage.downloadName(base + '.svg');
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

  function setReportUrl(view, url) {
    if (view.reportUrl) URL.revokeObjectURL(view.reportUrl);
    view.reportUrl = url;
  }

  function setDrawingUrl(view, url) {
    if (view.drawingUrl) URL.revokeObjectURL(view.drawingUrl);
    view.drawingUrl = url;
  }

  function showReport(view) {
    var link = $('report-download');
    setReportUrl(view, null);
    if (view.name === null) {
      $('report-info').textContent = 'Jeszcze nie ma raportu.';
      $('report-text').textContent = '';
      link.hidden = true;
      showDrawing(view, null);
      return;
    }
    $('report-info').textContent = 'Raport ' + view.name + ', ' + KtPage.sizeText(view.bytes.length) + '.';
    $('report-text').textContent = decodeCp852(view.bytes);
    setReportUrl(view, URL.createObjectURL(new Blob([view.bytes], { type: 'application/octet-stream' })));
    link.href = view.reportUrl;
    link.download = KtPage.downloadName(view.name);
    link.textContent = 'Pobierz raport (' + KtPage.downloadName(view.name) + ')';
    link.hidden = false;
  }

  // The drawing, or none (svg empty or null): the image's new URL is set
  // before the old one is given back.
  function showDrawing(view, svg) {
    var img = $('drawing'), link = $('drawing-download');
    if (!svg) {
      setDrawingUrl(view, null);
      img.hidden = true;
      img.removeAttribute('src');
      link.hidden = true;
      $('drawing-info').textContent = view.name ? 'W raporcie nie ma jeszcze czego narysować.'
                                                : 'Rysunek pojawi się po zamknięciu sekcji wyników.';
      return;
    }
    var url = URL.createObjectURL(new Blob([svg], { type: 'image/svg+xml' }));
    img.src = url;
    img.alt = view.run.program === 'bend' ? 'Plan łuku z raportu ' + view.name
                                          : 'Przekroje koryta z raportu ' + view.name;
    img.hidden = false;
    link.href = url;
    link.download = drawingName(view.name);
    link.hidden = false;
    $('drawing-info').textContent = 'Rysunek z raportu ' + view.name + '.';
    setDrawingUrl(view, url);
  }

  // The drawing follows the report; sections closing in a quick run are
  // drawn once, from the latest bytes.
  function drawSoon(view) {
    if (view.drawPending) return;
    view.drawPending = true;
    plotModule().then(function (p) {
      setTimeout(function () {
        view.drawPending = false;
        if (shown !== view) return;
        showDrawing(view, svgOfReport(p, view.bytes, view.name));
      }, 0);
    }, function (e) {
      view.drawPending = false;
      if (shown !== view) return;
      $('drawing-info').textContent = 'Rysunku nie udało się przygotować: ' + e.message;
    });
  }

  // A new run: empty panels, and nothing left of the run before.
  function begin(run) {
    if (shown) {
      setReportUrl(shown, null);
      setDrawingUrl(shown, null);
    }
    shown = { run: run, name: null, bytes: null, reportUrl: null, drawingUrl: null, drawPending: false };
    showReport(shown);
  }

  // The run closed a section of its report (or created it, bytes empty).
  // The report is stored (KtStored) and drawn once it holds anything.
  function closed(run, name, bytes) {
    if (!shown || shown.run !== run) return;
    shown.name = name;
    shown.bytes = bytes;
    showReport(shown);
    var text = $('report-text');
    text.scrollTop = text.scrollHeight;
    if (bytes.length > 0) {
      KtStored.keep({ program: run.program, started: run.started, name: name, bytes: bytes });
      drawSoon(shown);
    }
  }

  return { begin: begin, closed: closed };
})();
