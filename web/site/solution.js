// The panel "Rozwiązanie": the worked solution of the report shown, as the
// drawing module (plot.js) writes it from the report's bytes: the data,
// every quantity with its formula (typeset at build time, inline SVG) and
// numbers, the steps of the iteration and the plots.  The report's panel
// (report.js) hands it each new state of the report; the button prints the
// panel alone (the print rules in style.css).
'use strict';

var KtSolution = (function () {
  var $ = KtPage.$;

  // The solution's HTML for the report name (html empty: none yet), or
  // nothing at all (name null: no report, or one that is no file here).
  function show(name, html) {
    var panel = $('solution'), info = $('solution-info'), print = $('solution-print');
    if (!html) {
      panel.hidden = true;
      panel.textContent = '';
      print.hidden = true;
      info.textContent = name === null ? 'Rozwiązanie powstaje z pliku raportu: tu go nie będzie.'
                       : name ? 'W raporcie nie ma jeszcze czego rozwiązać.'
                              : 'Rozwiązanie krok po kroku pojawi się po zamknięciu sekcji raportu.';
      return;
    }
    panel.innerHTML = html;
    panel.hidden = false;
    print.hidden = false;
    info.textContent = 'Rozwiązanie z raportu ' + name + '.';
  }

  $('solution-print').addEventListener('click', function () {
    document.body.classList.add('print-solution');
    window.print();
  });
  window.addEventListener('afterprint', function () {
    document.body.classList.remove('print-solution');
  });

  return { show: show };
})();
