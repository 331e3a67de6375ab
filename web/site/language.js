// The page's words in the reader's language: Polish or English, from the
// catalogues po/pl.po and po/en.po (the page's catalogues.js or
// teacher_catalogues.js holds them as msgfmt makes them, built by
// web/build-site).  The language is the one chosen with the
// switch (kept in the browser), else the first of the browser's languages
// that has a catalogue, else English.  Texts of the page are English in the
// sources: an element marked data-t shows the translation of its English
// text, data-t-attrs names its attributes translated alike; the scripts take
// theirs through KtLanguage.t().  The programs' terminal is never
// translated.  Both pages (the students' and the teacher's) load it, each
// with its own catalogues (catalogues.js, teacher_catalogues.js).
// Chromium compiles the script's functions while it loads, not each at
// its first call on the page's thread (docs/web.md, the start-up):
//# allFunctionsCalledOnLoad
'use strict';

var KtLanguage = (function () {
  var LANGUAGES = ['pl', 'en'];
  var KEY = 'kt-wol-language';

  function bytesOf(base64) {
    if (typeof Uint8Array.fromBase64 === 'function') return Uint8Array.fromBase64(base64);
    var text = atob(base64);
    var bytes = new Uint8Array(text.length);
    for (var k = 0; k < text.length; k++) bytes[k] = text.charCodeAt(k);
    return bytes;
  }

  // A .mo file's originals and translations (little-endian words, as msgfmt
  // writes them on this machine and every other the page is built on).
  function tableOf(bytes) {
    var table = new Map();
    var view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
    if (bytes.length < 20 || view.getUint32(0, true) !== 0x950412de) return table;
    var count = view.getUint32(8, true), originals = view.getUint32(12, true);
    var translations = view.getUint32(16, true);
    var decoder = new TextDecoder('utf-8');
    function string(at) {
      var length = view.getUint32(at, true), offset = view.getUint32(at + 4, true);
      return decoder.decode(bytes.subarray(offset, offset + length));
    }
    for (var k = 0; k < count; k++) {
      var msgid = string(originals + 8 * k), msgstr = string(translations + 8 * k);
      if (msgid && msgstr) table.set(msgid, msgstr);
    }
    return table;
  }

  function stored() {
    try { return window.localStorage.getItem(KEY); } catch (e) { return null; }
  }

  // The browser's first language with a catalogue.
  function browsers() {
    var wanted = navigator.languages && navigator.languages.length ? navigator.languages
                                                                   : [navigator.language || ''];
    for (var k = 0; k < wanted.length; k++) {
      var primary = String(wanted[k]).toLowerCase().split('-')[0];
      if (LANGUAGES.indexOf(primary) >= 0) return primary;
    }
    return 'en';
  }

  var language = LANGUAGES.indexOf(stored()) >= 0 ? stored() : browsers();
  var data = window.KtCatalogueData || {};
  var table = new Map();
  var listeners = [];

  function choose(lang) {
    language = lang;
    table = data[lang] ? tableOf(bytesOf(data[lang])) : new Map();
    document.documentElement.lang = lang;
    // The glossary of the screens' Polish words is the English page's.
    var glossary = document.getElementById('glossary');
    if (glossary) glossary.hidden = lang === 'pl';
  }

  // The pattern with %1, %2 ... replaced by the values; "%%" is a percent sign.
  function fill(pattern, values) {
    return pattern.replace(/%([1-9%])/g, function (all, n) {
      if (n === '%') return '%';
      var v = values[Number(n) - 1];
      return v === undefined ? '' : String(v);
    });
  }

  // The translation of msgid, the values put into it.
  function t(msgid) {
    return fill(table.get(msgid) || msgid, Array.prototype.slice.call(arguments, 1));
  }

  // Every marked element under root in the language: its English text (and
  // that of its attributes) is kept in the element as the key.
  function apply(root) {
    (root || document).querySelectorAll('[data-t]').forEach(function (el) {
      if (!el.getAttribute('data-t')) el.setAttribute('data-t', el.textContent);
      el.textContent = t(el.getAttribute('data-t'));
    });
    (root || document).querySelectorAll('[data-t-attrs]').forEach(function (el) {
      el.getAttribute('data-t-attrs').split(' ').forEach(function (name) {
        var key = 'data-t-' + name;
        if (!el.hasAttribute(key)) el.setAttribute(key, el.getAttribute(name) || '');
        el.setAttribute(name, t(el.getAttribute(key)));
      });
    });
  }

  // A text the scripts put into the page (an element's text, or one of its
  // attributes): said in the language, and said anew when it changes.
  var said = new Map();
  function say(el, what, msgid) {
    var values = Array.prototype.slice.call(arguments, 3);
    var text = fill(table.get(msgid) || msgid, values);
    if (what === 'text') el.textContent = text;
    else el.setAttribute(what, text);
    if (!said.has(el)) said.set(el, {});
    said.get(el)[what] = [msgid].concat(values);
  }
  function sayAgain() {
    said.forEach(function (texts, el) {
      if (!el.isConnected) { said.delete(el); return; }
      Object.keys(texts).forEach(function (what) { say.apply(null, [el, what].concat(texts[what])); });
    });
  }

  // The language switch: the choice is kept for the next visit, the page
  // changes at once (the scripts redo their texts, onChange).
  function switchTo(lang) {
    if (LANGUAGES.indexOf(lang) < 0) return;
    try { window.localStorage.setItem(KEY, lang); } catch (e) { /* not kept: this visit only */ }
    choose(lang);
    apply();
    sayAgain();
    listeners.forEach(function (f) { f(lang); });
  }

  function onChange(f) { listeners.push(f); }

  choose(language);
  apply();

  // The page's switch, a select of the languages (id "language"), where the
  // page has one: both pages share it.
  var chooser = document.getElementById('language');
  if (chooser) {
    chooser.value = language;
    chooser.addEventListener('change', function () { switchTo(chooser.value); });
  }

  return {
    t: t, say: say, apply: apply, switchTo: switchTo, onChange: onChange,
    language: function () { return language; },
    languages: LANGUAGES,
    // The catalogue of the language (lang, else the page's) as a .mo file,
    // for the modules (kt_set_catalogue); empty for no catalogue.
    catalogue: function (lang) {
      lang = lang || language;
      return data[lang] ? bytesOf(data[lang]) : new Uint8Array(0);
    }
  };
})();
