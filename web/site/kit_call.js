// The calls of the class kit's module (kit.js): bytes into the module's
// memory, the parts of its answer out (web/kit_entry.cpp).  Each call gives
// { ok, error, parts: [{ name, bytes }] }, the names as text and the bytes
// as a Uint8Array of their own.  The teacher's page loads this file; the
// tests under node require it.
'use strict';
var KtKitCall = (function () {
  var encoder = new TextEncoder();
  var decoder = new TextDecoder();

  function text(bytes) { return decoder.decode(bytes); }

  // Runs fn with each argument (text or bytes) in the module's memory as
  // [address, length]; a text ends with a NUL.
  function withBytes(kit, args, fn) {
    var held = [];
    try {
      var placed = args.map(function (a) {
        var bytes = typeof a === 'string' ? encoder.encode(a + '\0') : a;
        var at = kit._malloc(bytes.length + 1);
        held.push(at);
        kit.HEAPU8.set(bytes, at);
        return [at, typeof a === 'string' ? bytes.length - 1 : bytes.length];
      });
      return fn.apply(null, placed);
    } finally {
      held.forEach(function (at) { kit._free(at); });
    }
  }

  function answer(kit, ok) {
    var parts = [];
    for (var k = 0, n = kit._kit_parts(); k < n; k++) {
      var nameAt = kit._kit_part_name(k), end = nameAt;
      while (kit.HEAPU8[end]) end++;
      var at = kit._kit_part_bytes(k), size = kit._kit_part_size(k);
      parts.push({ name: text(kit.HEAPU8.subarray(nameAt, end)), bytes: kit.HEAPU8.slice(at, at + size) });
    }
    var error = parts.filter(function (p) { return p.name === '#error'; })[0];
    return { ok: !!ok, error: error ? text(error.bytes) : '', parts: parts };
  }

  // vary: the base row's class file (text), the names (text), the spread
  // and the seed as typed.
  function vary(kit, base, names, spread, seed) {
    return withBytes(kit, [encoder.encode(base), encoder.encode(names), spread, seed], function (b, n, s, d) {
      return answer(kit, kit._kit_vary(b[0], b[1], n[0], n[1], s[0], d[0]));
    });
  }

  // vary keeping a class: the base row, the names, the class kept (bytes),
  // the spread and the seed; the part "#dealt" names the names dealt.
  function varyKeeping(kit, base, names, kept, spread, seed) {
    return withBytes(kit, [encoder.encode(base), encoder.encode(names), kept, spread, seed], function (b, n, k, s, d) {
      return answer(kit, kit._kit_vary_keeping(b[0], b[1], n[0], n[1], k[0], k[1], s[0], d[0]));
    });
  }

  // The base row the page offers: its class file as text.
  function baseExample(kit) {
    var got = answer(kit, kit._kit_base_example());
    return text(got.parts.filter(function (p) { return p.name === 'base.csv'; })[0].bytes);
  }

  // make: the class file's bytes and the title of the handouts.
  function make(kit, classBytes, title) {
    return withBytes(kit, [classBytes, title], function (c, t) {
      return answer(kit, kit._kit_make(c[0], c[1], t[0]));
    });
  }

  // The fields of the base row: [{ column, label, unit, example, program,
  // required }], both programs' values in the class file's order.
  function baseFields(kit) {
    var got = answer(kit, kit._kit_base_fields());
    return JSON.parse(text(got.parts.filter(function (p) { return p.name === '#fields'; })[0].bytes));
  }

  // make, and the ZIP of the whole key beside it as the part "#zip": the
  // class file (named as given, "class-" before a name the key has) beside
  // every file of the key, as `class-kit make` writes them (the drawings as
  // SVG, the worked solutions as HTML pages, "#solution:" parts).  Packed where the kit runs, so that the files need not travel;
  // fflate must be loaded.
  function makeWithZip(kit, classBytes, title, className) {
    var got = make(kit, classBytes, title);
    if (!got.ok) return got;
    var entries = {};
    got.parts.forEach(function (p) {
      if (p.name[0] !== '#') entries[p.name] = p.bytes;
      else if (p.name.indexOf('#solution:') === 0) entries[p.name.slice(10)] = p.bytes;
    });
    var name = className;
    if (entries[name]) name = 'class-' + name;
    entries[name] = classBytes;
    got.parts.push({ name: '#zip', bytes: fflate.zipSync(entries, { level: 6 }) });
    return got;
  }

  // check: the class file's bytes and the reports [{ name, bytes }], or
  // [{ name, unreadable }] for a hand-in that could not be read (why).
  function check(kit, classBytes, reports) {
    reports.forEach(function (r) {
      if (r.unreadable) {
        withBytes(kit, [r.name, r.unreadable], function (n, w) { kit._kit_hand_in_unreadable(n[0], w[0]); });
      } else {
        withBytes(kit, [r.name, r.bytes], function (n, b) { kit._kit_hand_in(n[0], b[0], b[1]); });
      }
    });
    return withBytes(kit, [classBytes], function (c) { return answer(kit, kit._kit_check(c[0], c[1])); });
  }

  // The catalogue of the page's language (a .mo file's bytes; none:
  // English) for the kit's words from now on: its messages, the verdicts'
  // details, the headings of its drawings.
  function setCatalogue(kit, bytes) {
    withBytes(kit, [bytes], function (c) { kit._kt_set_catalogue(c[0], c[1]); });
  }

  return { setCatalogue: setCatalogue, vary: vary, varyKeeping: varyKeeping, baseExample: baseExample, baseFields: baseFields, make: make, makeWithZip: makeWithZip, check: check, text: text };
})();
if (typeof module !== 'undefined') module.exports = KtKitCall;
