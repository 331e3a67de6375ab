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
  // and the seed as typed, and the columns kept at the base row's value
  // (text, "Q,m" as vary --fixed takes them; none when empty or left out).
  function vary(kit, base, names, spread, seed, fixed) {
    return withBytes(kit, [encoder.encode(base), encoder.encode(names), spread, seed, fixed || ''], function (b, n, s, d, f) {
      return answer(kit, kit._kit_vary_fixed(b[0], b[1], n[0], n[1], s[0], d[0], f[0]));
    });
  }

  // vary keeping a class: the base row, the names, the class kept (bytes),
  // the spread, the seed and the columns fixed as vary's; the part
  // "#dealt" names the names dealt.
  function varyKeeping(kit, base, names, kept, spread, seed, fixed) {
    return withBytes(kit, [encoder.encode(base), encoder.encode(names), kept, spread, seed, fixed || ''], function (b, n, k, s, d, f) {
      return answer(kit, kit._kit_vary_keeping_fixed(b[0], b[1], n[0], n[1], k[0], k[1], s[0], d[0], f[0]));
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

  // A solution page with its formulas' pictures put in: plot.js carries no
  // typeset formulas (formulas.js holds them for both pages), so each
  // formula block of the page gets the picture solution_html gives it
  // natively (formula_picture.js).
  function typesetPage(html, typeset) {
    var pictures = 0;
    var plain = function (t) {
      return t.replace(/&quot;/g, '"').replace(/&lt;/g, '<').replace(/&gt;/g, '>').replace(/&amp;/g, '&');
    };
    return html.replace(/<div class="formula" data-tex="([^"]*)" data-label="([^"]*)"><\/div>/g, function (all, tex, label) {
      var f = typeset.formulas[plain(tex)];
      if (!f) return all;
      var p = KtFormulaPicture.picture(typeset, f, 'f' + (++pictures) + '-');
      var open = ['<svg', 'xmlns="http://www.w3.org/2000/svg"', 'xmlns:xlink="http://www.w3.org/1999/xlink"',
                  'role="img"', 'aria-label="'].join(' ');
      return all.slice(0, -6) + open + label + '" width="' + p.width + '" height="' + p.height + '" viewBox="' +
        p.viewBox + '">' + p.inner + '</svg></div>';
    });
  }

  // A report's worked solution as a page that stands alone (UTF-8, no
  // script, no other file): plot.js's HTML of every design of the report,
  // titled by its first heading.
  function solutionPage(html, name) {
    var heading = /<h[1-6][^>]*>([\s\S]*?)<\/h[1-6]>/.exec(html);
    var title = heading ? heading[1].replace(/<[^>]*>/g, '') : name;
    var style = ['body{font-family:sans-serif;max-width:50rem;margin:1rem auto;padding:0 1rem}',
                 '.value{font-weight:600;padding-left:1.2rem}.differs{color:#a30000}',
                 '.numbers{padding-left:1.2rem;color:#555;font-size:.9rem}td{text-align:right}',
                 'figure svg{width:100%;height:auto}'].join('');
    return ['<!DOCTYPE html>', '<html><head><meta charset="utf-8"><title>' + title + '</title><style>' + style +
            '</style></head><body>', html, '</body></html>', ''].join('\n');
  }

  // make, and the ZIP of the whole key beside it as the part "#zip": the
  // class file (named as given, "class-" before a name the key has) beside
  // every file of the key, as `class-kit make` writes them (the drawings as
  // SVG), and each report's worked solution as an HTML page beside it, made
  // by plot (the drawing module, plot.js, which the site has already:
  // kit.js need not carry the solution a second time).  Packed where the
  // kit runs, so that the files need not travel; fflate, formulas.js,
  // formula_picture.js, plot.js and plot_call.js must be loaded.
  function makeWithZip(kit, classBytes, title, className, plot) {
    var got = make(kit, classBytes, title);
    if (!got.ok) return got;
    var entries = {};
    var typeset = null;
    got.parts.forEach(function (p) {
      if (p.name[0] === '#') return;
      entries[p.name] = p.bytes;
      if (!plot || !/^reports\/.*\.txt$/.test(p.name)) return;
      var name = p.name.slice(p.name.lastIndexOf('/') + 1);
      var html = solutionOfReport(plot, p.bytes, name, 0);
      if (!html) return;
      if (!typeset) typeset = KtFormulaPicture.typeset();
      entries[p.name.replace(/\.txt$/, '-solution.html')] = fflate.strToU8(typesetPage(solutionPage(html, name), typeset));
    });
    var name = className;
    if (entries[name]) name = 'class-' + name;
    entries[name] = classBytes;
    got.parts.push({ name: '#zip', bytes: fflate.zipSync(entries, { level: 6 }) });
    return got;
  }

  // check: the class file's bytes and the reports [{ name, bytes }], or
  // [{ name, unreadable, shown }] for a hand-in that could not be read (why,
  // in English and in the page's language).
  function check(kit, classBytes, reports) {
    reports.forEach(function (r) {
      if (r.unreadable) {
        withBytes(kit, [r.name, r.unreadable, r.shown || ''], function (n, w, s) {
          kit._kit_hand_in_unreadable(n[0], w[0], s[0]);
        });
      } else {
        withBytes(kit, [r.name, r.bytes], function (n, b) { kit._kit_hand_in(n[0], b[0], b[1]); });
      }
    });
    return withBytes(kit, [classBytes], function (c) { return answer(kit, kit._kit_check(c[0], c[1])); });
  }

  // The entries of one ZIP file read, as the command reads them: the rest
  // is named as not read.
  var MOST_ZIP_ENTRIES = 10000;

  // What a platform or a desktop leaves beside the hand-ins, as the command
  // passes them by: hidden files and a Mac's resource forks.
  function leftBeside(path) {
    return path.split('/').some(function (p) { return p[0] === '.' || p === '__MACOSX'; });
  }

  // The entries of a ZIP file of hand-ins named "<zip>/<entry>", each
  // inflated to at most most bytes (the report limit and one byte more: an
  // entry said to be longer is taken as that many bytes, which the kit
  // refuses as no report, never inflated), as { parts: [{ name, bytes }, or
  // { name, why } for one that cannot be read: why the key of the page's
  // text (teacher_words.js) and what it names] }.  Where the
  // kit runs (its worker), so that a ZIP of hundreds is never inflated in
  // the page.
  function unzip(kit, name, bytes, most) {
    var out = [], seen = 0, over = false;
    try {
      var files = fflate.unzipSync(bytes, {
        filter: function (f) {
          if (++seen > MOST_ZIP_ENTRIES) { over = true; return false; }
          if (!f.name || /\/$/.test(f.name) || leftBeside(f.name)) return false;
          if (f.originalSize >= most) {
            out.push({ name: name + '/' + f.name, bytes: new Uint8Array(most) });
            return false;
          }
          out.push({ name: name + '/' + f.name, entry: f.name });
          return true;
        }
      });
      out.forEach(function (e) {
        if (e.bytes) return;
        e.bytes = files[e.entry] || new Uint8Array(0);
      });
    } catch (e) {
      // A whole ZIP file that cannot be read, or one entry of it that
      // cannot be inflated: named as the command names it.
      if (!out.length) return { parts: [{ name: name, why: ['zipUnread', String(e.message || e)] }] };
      out.forEach(function (x) {
        if (!x.bytes) x.why = ['zipEntryUnread', String(e.message || e)];
      });
    }
    if (over) {
      out.push({ name: name, why: ['zipTooMany', MOST_ZIP_ENTRIES, MOST_ZIP_ENTRIES] });
    }
    return { parts: out.map(function (e) { return e.why ? { name: e.name, why: e.why } : { name: e.name, bytes: e.bytes }; }) };
  }

  // The hand-ins of a batch read where the kit runs: each file ({ name,
  // file }, a File with the name it is checked under) read to at most most
  // bytes, a ZIP file's entries inflated (unzip).  Resolves to { parts },
  // each { name, bytes } or { name, why } (as unzip's), with from: the name
  // of the file it came of.
  function readHandIns(kit, files, most) {
    return Promise.all(files.map(function (f) {
      return f.file.slice(0, most).arrayBuffer().then(function (b) {
        var bytes = new Uint8Array(b);
        return /\.zip$/i.test(f.name) ? unzip(kit, f.name, bytes, most).parts : [{ name: f.name, bytes: bytes }];
      }, function (e) {
        return [{ name: f.name, why: ['fileUnread', e && e.message ? e.message : String(e)] }];
      }).then(function (got) {
        got.forEach(function (h) { h.from = f.name; });
        return got;
      });
    })).then(function (lists) { return { parts: [].concat.apply([], lists) }; });
  }

  // The catalogue of the page's language (a .mo file's bytes; none:
  // English) for the kit's words from now on: its messages, the verdicts'
  // details, the headings of its drawings.
  function setCatalogue(kit, bytes) {
    withBytes(kit, [bytes], function (c) { kit._kt_set_catalogue(c[0], c[1]); });
  }
  // The catalogue of the language lang ("pl", "en"), for the kit's words
  // in that language whatever the page's (the handouts').
  function setLanguageCatalogue(kit, lang, bytes) {
    withBytes(kit, [lang, bytes], function (l, c) { kit._kt_set_language_catalogue(l[0], c[0], c[1]); });
  }
  // The language of the handouts of the next make, "pl" or "en", as
  // `class-kit make --lang` takes it.
  function handoutLanguage(kit, lang) {
    withBytes(kit, [lang], function (l) { kit._kit_handout_language(l[0]); });
  }
  // The calls that set the module's language, which a fresh module is
  // given again.
  function catalogueCall(op) {
    return op === 'setCatalogue' || op === 'setLanguageCatalogue' || op === 'handoutLanguage';
  }

  return {
    readHandIns: readHandIns, unzip: unzip, leftBeside: leftBeside,
    setCatalogue: setCatalogue, setLanguageCatalogue: setLanguageCatalogue, handoutLanguage: handoutLanguage,
    catalogueCall: catalogueCall, vary: vary, varyKeeping: varyKeeping, baseExample: baseExample,
    baseFields: baseFields, make: make, makeWithZip: makeWithZip, check: check, text: text
  };
})();
if (typeof module !== 'undefined') module.exports = KtKitCall;
