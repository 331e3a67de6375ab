// The panel "Rozwiązanie": the worked solution of every design of the
// report, every step of it, each design in a section of its own.  The
// drawing module (plot.js) writes it from the report's bytes: the data,
// every quantity with its formula and numbers, the steps of the iteration
// and the plots.  The formulas were typeset at build time
// (scripts/gen-formulas); their pictures come from formulas.js, inflated by
// fflate once, and go in as inline SVG, as solution_html puts them in the
// native build.  The report's panel (report.js) hands it each new state of
// the report; the button prints the panel alone (the print rules in
// style.css), a design's own button that design alone.
// Chromium compiles the script's functions while it loads, not each at
// its first call on the page's thread (docs/web.md, the start-up):
//# allFunctionsCalledOnLoad
'use strict';

var KtSolution = (function () {
  var $ = KtPage.$;
  var say = KtLanguage.say;

  // The typeset formulas { glyphs, formulas }, once loaded.
  var typesetReady = null;
  var typeset = null;
  function loadTypeset() {
    if (!typesetReady) {
      typesetReady = Promise.all([KtPage.loadScript('vendor/fflate.js'), KtPage.loadScript('formulas.js'),
                                  KtPage.loadScript('formula_picture.js')])
        .then(function () { typeset = KtFormulaPicture.typeset(); });
      typesetReady.catch(function () { typesetReady = null; });
    }
    return typesetReady;
  }

  var SVG = 'http://www.w3.org/2000/svg';

  // The formula's picture, as formula_svg_content makes it: the glyphs it
  // uses (ids begun with prefix), then its drawing, y upwards.
  function formulaSvg(f, label, prefix) {
    var p = KtFormulaPicture.picture(typeset, f, prefix);
    var svg = document.createElementNS(SVG, 'svg');
    svg.setAttribute('role', 'img');
    svg.setAttribute('aria-label', label);
    svg.setAttribute('width', p.width);
    svg.setAttribute('height', p.height);
    svg.setAttribute('viewBox', p.viewBox);
    svg.innerHTML = p.inner;
    return svg;
  }

  // Every formula block of the panel that has no picture yet gets its own,
  // its glyphs' ids apart from every other picture's.
  var pictures = 0;
  function putFormulas(panel) {
    var blocks = panel.querySelectorAll('.formula[data-tex]');
    for (var k = 0; k < blocks.length; k++) {
      var b = blocks[k], f = typeset.formulas[b.getAttribute('data-tex')];
      if (f && !b.firstChild) b.appendChild(formulaSvg(f, b.getAttribute('data-label'), 'f' + (++pictures) + '-'));
    }
  }
  function typesetIn(panel) {
    if (typeset) putFormulas(panel);
    else loadTypeset().then(function () { putFormulas(panel); }, function () {});
  }

  // The panel holds every design of the report, each in a section of its
  // own in the report's order: the latest worked out, the others by their
  // heading alone until they are opened (a session may have made hundreds).
  //   last      the report the panel shows: { name, bytes, plot }
  //   pending   a newer state of it, not worked out yet
  var last = null, pending = null;

  function sectionOf(html) {
    var t = document.createElement('template');
    t.innerHTML = html;
    return t.content.querySelector('section.design');
  }

  // The section of design k: its heading and its buttons (described by the
  // heading, which names the design), the worked
  // solution under them (section: the one solution_html wrote) or nothing
  // yet (section null: the heading is the design's name in solution_designs).
  function designSection(k, section, heading) {
    var id = 'solution-design-' + k;
    if (!section) {
      section = document.createElement('section');
      section.className = 'design';
      var h = document.createElement('h3');
      h.textContent = heading;
      section.appendChild(h);
    }
    section.setAttribute('data-design', String(k));
    section.setAttribute('aria-labelledby', id);
    var h3 = section.querySelector('h3');
    h3.id = id;
    var buttons = document.createElement('p');
    buttons.className = 'design-buttons';
    if (section.children.length === 1) {
      var open = document.createElement('button');
      open.type = 'button';
      open.className = 'design-open';
      say(open, 'text', 'Show this design');
      open.setAttribute('aria-describedby', id);
      open.addEventListener('click', function () { openDesign(section); section.querySelector('h3').focus(); });
      buttons.appendChild(open);
    }
    var print = document.createElement('button');
    print.type = 'button';
    print.className = 'design-print';
    say(print, 'text', 'Print this design');
    print.setAttribute('aria-describedby', id);
    print.addEventListener('click', function () { printDesign(section); });
    buttons.appendChild(print);
    h3.tabIndex = -1;
    h3.after(buttons);
    return section;
  }

  // A design shown by its heading alone, worked out and put in its place.
  function openDesign(section) {
    if (!last || section.querySelector('.quantity')) return section;
    var k = Number(section.getAttribute('data-design'));
    var worked = sectionOf(solutionOfReport(last.plot, last.bytes, last.name, k));
    if (!worked) return section;
    var full = designSection(k, worked);
    section.replaceWith(full);
    typesetIn(full);
    return full;
  }

  function printDesign(section) {
    section = openDesign(section);
    section.classList.add('printed');
    document.body.classList.add('print-solution', 'print-design');
    window.print();
  }

  // The solution of the report name (designs: what solutionDesigns gave,
  // html: the latest one's solution), or none (html empty: nothing to solve
  // yet; name null: no report, or one that is no file here).  The panel is
  // scrolled to the latest design.
  function show(name, html, designs) {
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
    var body = panel.firstChild, latest = body.querySelector('section.design');
    designs.headings.forEach(function (heading, k) {
      var section = designSection(k + 1, k + 1 === designs.latest ? latest : null, heading);
      body.appendChild(section);
    });
    typesetIn(panel);
    panel.hidden = false;
    print.hidden = false;
    var shown = body.querySelector('section[data-design="' + designs.latest + '"]');
    panel.scrollTop = designs.headings.length > 1 ? shown.offsetTop - panel.offsetTop : 0;
    say(info, 'text', 'The solution of the report %1.', name);
  }

  // Nothing to show: what was pending is given up.
  function showNone(name) {
    pending = last = null;
    $('solution').removeAttribute('aria-busy');
    show(name, '');
  }

  // The solution is worked out lazily: the report's panel hands over each
  // new state of the report (report), and the module is asked for its
  // solution only once the input has been idle for IDLE_MS (no key, no
  // paste, no new state of the report) while the panel is in view, or when
  // it is printed.  A pasted session, which closes dozens of sections a
  // second, so costs one solution at its end, and none while the terminal
  // is busy; and of the session's designs only the latest is worked out.
  var IDLE_MS = 300;
  var activeAt = 0, timer = 0, inView = true;

  function work() {
    if (!pending) return;
    var p = pending;
    pending = null;
    last = p;
    var designs = solutionDesigns(p.plot, p.bytes);
    show(p.name, designs.latest ? solutionOfReport(p.plot, p.bytes, p.name, designs.latest) : '', designs);
    $('solution').removeAttribute('aria-busy');
  }

  function maybeWork() {
    timer = 0;
    if (!pending || !inView) return;
    var wait = activeAt + IDLE_MS - performance.now();
    if (wait > 0) timer = setTimeout(maybeWork, wait);
    else work();
  }

  function busy() {
    activeAt = performance.now();
    if (pending && !timer) timer = setTimeout(maybeWork, IDLE_MS);
  }

  // The report name's bytes as they are now; plot: the drawing module.
  // Until it is worked out, the panel says it is being updated (aria-busy).
  function report(name, bytes, plot) {
    pending = { name: name, bytes: bytes, plot: plot };
    $('solution').setAttribute('aria-busy', 'true');
    busy();
  }

  document.addEventListener('keydown', busy, true);
  document.addEventListener('paste', busy, true);
  if (typeof IntersectionObserver === 'function') {
    new IntersectionObserver(function (entries) {
      inView = entries[entries.length - 1].isIntersecting;
      if (inView && pending && !timer) maybeWork();
    }).observe($('solution-panel'));
  }

  // The whole solution printed: every design worked out first.
  $('solution-print').addEventListener('click', function () {
    work();
    var sections = $('solution').querySelectorAll('section.design');
    for (var k = 0; k < sections.length; k++) openDesign(sections[k]);
    document.body.classList.add('print-solution');
    window.print();
  });
  window.addEventListener('afterprint', function () {
    document.body.classList.remove('print-solution', 'print-design');
    var printed = $('solution').querySelectorAll('section.printed');
    for (var k = 0; k < printed.length; k++) printed[k].classList.remove('printed');
  });

  return { show: showNone, report: report };
})();
