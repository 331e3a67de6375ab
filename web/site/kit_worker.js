// The class kit's module (kit.js) in a Web Worker of the teacher's page, so
// that making a class of hundreds or checking hundreds of reports never
// stops the page from answering.  Each message { id, op, args } runs
// KtKitCall[op](kit, ...args) (kit_call.js); the answer { id, ok, value }
// or { id, ok: false, error } goes back with the parts' bytes handed over.
// The catalogue of the page's language (op setCatalogue) is kept, and
// handed to every fresh module too.
'use strict';
importScripts('vendor/fflate.js', 'kit.js', 'kit_call.js');

var ready = null, catalogue = null;
function kitModule() {
  if (!ready) {
    ready = createKit().then(function (kit) {
      if (catalogue) KtKitCall.setCatalogue(kit, catalogue);
      return kit;
    });
    ready.catch(function () { ready = null; });
  }
  return ready;
}

onmessage = function (e) {
  var m = e.data;
  if (m.op === 'setCatalogue') catalogue = m.args[0];
  if (m.op === 'makeWithZip' && typeof fflate === 'undefined') importScripts('vendor/fflate.js');
  kitModule().then(function (kit) {
    var value;
    try {
      value = KtKitCall[m.op].apply(null, [kit].concat(m.args));
    } catch (err) {
      // A call that fails inside the module gives it up: the next has a
      // fresh one.
      ready = null;
      postMessage({ id: m.id, ok: false, error: err && err.message ? err.message : String(err) });
      return;
    }
    var handed = [];
    if (value && value.parts) value.parts.forEach(function (p) { handed.push(p.bytes.buffer); });
    postMessage({ id: m.id, ok: true, value: value }, handed);
  }, function (err) {
    postMessage({ id: m.id, ok: false, error: err && err.message ? err.message : String(err) });
  });
};
