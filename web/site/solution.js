// The panel "Rozwiązanie": the worked solution of the report's latest
// design, every step of it.  The drawing module (plot.js) writes it from the
// report's bytes: the data, every quantity with its formula and numbers,
// the steps of the iteration and the plots.  The formulas were typeset at build time
// (scripts/gen-formulas); their pictures come from formulas.js, inflated by
// fflate once, and go in as inline SVG, as solution_html puts them in the
// native build.  The report's panel (report.js) hands it each new state of
// the report; the button prints the panel alone (the print rules in
// style.css).
'use strict';

var KtSolution = (function () {
  var $ = KtPage.$;
  var say = KtLanguage.say;

  // The typeset formulas { glyphs, formulas }, once loaded.
  var typesetReady = null;
  var typeset = null;
  function loadTypeset() {
    if (!typesetReady) {
      typesetReady = Promise.all([KtPage.loadScript('vendor/fflate.js'), KtPage.loadScript('formulas.js')])
        .then(function () {
          var packed = Uint8Array.from(atob(KT_FORMULAS_PACKED), function (c) { return c.charCodeAt(0); });
          typeset = JSON.parse(fflate.strFromU8(fflate.inflateSync(packed)));
        });
      typesetReady.catch(function () { typesetReady = null; });
    }
    return typesetReady;
  }

  var SVG = 'http://www.w3.org/2000/svg';

  // The formula's picture, as formula_svg_content makes it: the glyphs it
  // uses (ids begun with prefix), then its drawing, y upwards.
  function formulaSvg(f, label, prefix) {
    var defs = '', seen = {};
    var body = f[4].replace(/@([^/]+)\//g, function (m, id) {
      if (!seen[id] && typeset.glyphs[id] !== undefined) {
        seen[id] = true;
        defs += '<path id="' + prefix + id + '" d="' + typeset.glyphs[id] + '"/>';
      }
      return 'xlink:href="#' + prefix + id + '"/';
    });
    var em = function (units) { return (units / 1000).toFixed(3) + 'em'; };
    var svg = document.createElementNS(SVG, 'svg');
    svg.setAttribute('role', 'img');
    svg.setAttribute('aria-label', label);
    svg.setAttribute('width', em(f[2]));
    svg.setAttribute('height', em(f[3]));
    svg.setAttribute('viewBox', f.slice(0, 4).join(' '));
    svg.innerHTML = '<defs>' + defs + '</defs><g stroke="currentColor" fill="currentColor" ' +
                    'stroke-width="0" transform="scale(1,-1)">' + body + '</g>';
    return svg;
  }

  // Every formula block of the panel that has no picture yet gets its own.
  function putFormulas(panel) {
    var blocks = panel.querySelectorAll('.formula[data-tex]');
    for (var k = 0; k < blocks.length; k++) {
      var b = blocks[k], f = typeset.formulas[b.getAttribute('data-tex')];
      if (f && !b.firstChild) b.appendChild(formulaSvg(f, b.getAttribute('data-label'), 'f' + (k + 1) + '-'));
    }
  }

  // The solution's HTML for the report name (html empty: none yet), or
  // nothing at all (name null: no report, or one that is no file here).
  function show(name, html) {
    var panel = $('solution'), info = $('solution-info'), print = $('solution-print');
    if (!html) {
      panel.hidden = true;
      panel.textContent = '';
      print.hidden = true;
      if (name === null) say(info, 'text', 'The solution is made from the report\'s file: there is none here.');
      else if (name) say(info, 'text', 'The report holds nothing to solve yet.');
      else say(info, 'text', 'The worked solution, step by step, appears once a section of the report is closed.');
      return;
    }
    panel.innerHTML = html;
    if (typeset) putFormulas(panel);
    else loadTypeset().then(function () { putFormulas(panel); }, function () {});
    panel.hidden = false;
    print.hidden = false;
    say(info, 'text', 'The solution of the report %1.', name);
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
