// The class kit's module (kit.js) in a Web Worker of the teacher's page, so
// that making a class of hundreds or checking hundreds of reports never
// stops the page from answering.  Each message { id, op, args } runs
// KtKitCall[op](kit, ...args) (kit_call.js); the answer { id, ok, value }
// or { id, ok: false, error } goes back with the parts' bytes packed and
// handed over (pack).  The languages handed over (setCatalogue,
// setLanguageCatalogue, handoutLanguage) are kept, and handed to every fresh
// module too.
'use strict';
importScripts('vendor/fflate.js', 'kit.js', 'kit_call.js');

var ready = null, catalogues = {};

// The drawing module (plot.js), for the worked solutions of the key's ZIP:
// made at the first ZIP, in the language of the page's catalogue.
var plotReady = null, pageCatalogue = null;
function plotModule() {
  if (!plotReady) {
    if (typeof createPlot === 'undefined') importScripts('plot.js', 'plot_call.js');
    plotReady = createPlot().then(function (plot) {
      if (pageCatalogue) setPlotCatalogue(plot, pageCatalogue);
      return plot;
    });
    plotReady.catch(function () { plotReady = null; });
  }
  return plotReady;
}
function kitModule() {
  if (!ready) {
    ready = createKit().then(function (kit) {
      Object.keys(catalogues).forEach(function (k) {
        KtKitCall[catalogues[k].op].apply(null, [kit].concat(catalogues[k].args));
      });
      return kit;
    });
    ready.catch(function () { ready = null; });
  }
  return ready;
}

// The parts' bytes (a class of hundreds has thousands of parts) packed
// into one buffer, handed over whole: the page takes one buffer apart
// faster than thousands, and so answers the while.  Each part keeps its
// place as { at, size } in packed; null for an answer without parts.
function pack(value) {
  if (!value || !value.parts) return null;
  var total = 0;
  value.parts.forEach(function (p) { if (p.bytes) total += p.bytes.length; });
  var bytes = new Uint8Array(total), at = [], size = [], end = 0;
  value.parts.forEach(function (p, k) {
    if (!p.bytes) return;
    bytes.set(p.bytes, end);
    at[k] = end;
    size[k] = p.bytes.length;
    end += p.bytes.length;
    p.bytes = null;
  });
  return { bytes: bytes, at: at, size: size };
}

onmessage = function (e) {
  var m = e.data;
  if (KtKitCall.catalogueCall(m.op)) catalogues[m.op + ' ' + (m.args.length > 1 ? m.args[0] : '')] = m;
  if (m.op === 'makeWithZip' && typeof fflate === 'undefined') importScripts('vendor/fflate.js');
  if (m.op === 'makeWithZip' && typeof KT_FORMULAS_PACKED === 'undefined') importScripts('formulas.js', 'formula_picture.js');
  if (m.op === 'setCatalogue') {
    pageCatalogue = m.args[0];
    if (plotReady) plotReady.then(function (plot) { setPlotCatalogue(plot, pageCatalogue); }, function () {});
  }
  var plot = m.op === 'makeWithZip' ? plotModule() : Promise.resolve(null);
  Promise.all([kitModule(), plot]).then(function (modules) {
    var kit = modules[0], value;
    try {
      value = KtKitCall[m.op].apply(null, [kit].concat(m.args, modules[1] ? [modules[1]] : []));
    } catch (err) {
      // A call that fails inside the module gives it up: the next has a
      // fresh one.
      ready = null;
      postMessage({ id: m.id, ok: false, error: err && err.message ? err.message : String(err) });
      return;
    }
    // A call that reads files answers when they are read.
    Promise.resolve(value).then(function (value) {
      var packed = pack(value);
      postMessage({ id: m.id, ok: true, value: value, packed: packed }, packed ? [packed.bytes.buffer] : []);
    }, function (err) {
      postMessage({ id: m.id, ok: false, error: err && err.message ? err.message : String(err) });
    });
  }, function (err) {
    postMessage({ id: m.id, ok: false, error: err && err.message ? err.message : String(err) });
  });
};
