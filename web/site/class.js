// SPDX-License-Identifier: MIT
// The class of the teacher's page: opened from a class file (chosen or
// dropped) or made by vary from a base row and a list of names, its key
// made by the kit (kit.js), shown as the table of assignments with the
// downloads of the key (each file, and all of them as one ZIP) and the
// handouts to print.  The last class is kept in the browser's storage
// until the teacher forgets it.  Holds the kit's module, which the check
// of the reports (check.js) calls through this script too.
'use strict';

var KtClass = (function () {
  var $ = KtPage.$;
  var STORE_KEY = 'river-training-class';
  // The most bytes the kit reads of a file, as the command: one more tells
  // that a file is longer.
  var MOST_BYTES = 16 << 20;

  // ---- The kit's module -----------------------------------------------------

  // Created at the first call and kept; a call that fails inside the module
  // gives it up, so that the next call has a fresh one.  The first module
  // gives the base row its columns and example values (the programs' tables
  // of values), where the teacher has typed none.
  var kitReady = null;
  function kitModule() {
    if (!kitReady) {
      kitReady = createKit().then(function (kit) {
        var base = $('vary-base');
        if (base.value === '') base.value = KtKitCall.baseExample(kit);
        return kit;
      });
      kitReady.catch(function () { kitReady = null; });
    }
    return kitReady;
  }
  function callKit(fn) {
    return kitModule().then(function (kit) {
      try {
        return fn(kit);
      } catch (e) {
        kitReady = null;
        throw e;
      }
    });
  }

  // What went wrong, in words: an error's message, or whatever the module
  // threw (an abort inside it throws a bare value).
  function why(e) {
    return e && e.message ? e.message : String(e);
  }

  // ---- Files in ------------------------------------------------------------

  function readFile(file) {
    return file.slice(0, MOST_BYTES + 1).arrayBuffer().then(function (b) { return new Uint8Array(b); });
  }

  // Files dropped on an element go to take(files); the element is marked
  // while they are dragged over it.
  function dropZone(element, take) {
    element.addEventListener('dragover', function (e) {
      e.preventDefault();
      e.dataTransfer.dropEffect = 'copy';
      element.classList.add('over');
    });
    element.addEventListener('dragleave', function () { element.classList.remove('over'); });
    element.addEventListener('drop', function (e) {
      e.preventDefault();
      e.stopPropagation();
      element.classList.remove('over');
      var files = Array.from(e.dataTransfer.files || []);
      if (files.length) take(files);
    });
  }
  // A file dropped beside the zones is not opened in place of the page.
  window.addEventListener('dragover', function (e) { e.preventDefault(); });
  window.addEventListener('drop', function (e) { e.preventDefault(); });

  // ---- The class shown -----------------------------------------------------

  // { name, bytes, title, info, urls }, or null before a class is made.
  var shown = null;
  var listeners = [];

  function say(text, alarm) {
    var status = $('class-status');
    status.textContent = text;
    status.classList.toggle('alarm', !!alarm);
  }

  function revoke(view) {
    if (view) view.urls.forEach(function (u) { URL.revokeObjectURL(u); });
  }

  function link(a, bytes, name, type) {
    var url = URL.createObjectURL(new Blob([bytes], { type: type || 'application/octet-stream' }));
    shown.urls.push(url);
    a.href = url;
    a.download = KtPage.downloadName(name);
    a.hidden = false;
    return a;
  }

  function fileLink(path, bytes, text) {
    var a = document.createElement('a');
    link(a, bytes, path.slice(path.lastIndexOf('/') + 1), /\.svg$/.test(path) ? 'image/svg+xml' : null);
    a.textContent = text;
    return a;
  }

  function cell(row, text, header) {
    var c = document.createElement(header ? 'th' : 'td');
    if (header) c.scope = header;
    c.textContent = text;
    row.appendChild(c);
    return c;
  }

  // The table of assignments: the row, the name, each data column that the
  // class file has (an optional one only when a student fills it), and each
  // exercise's key: its report and its drawing.
  function showTable(info, files) {
    var columns = [];
    function addColumns(present, names, program, wordsOf, required) {
      if (!present) return;
      names.forEach(function (name, k) {
        var used = k < required || info.students.some(function (s) { return wordsOf(s)[k] !== ''; });
        if (used) columns.push({ name: name, program: program, word: function (s) { return wordsOf(s)[k]; } });
      });
    }
    addColumns(info.channelColumns, info.channelColumnNames, 'channel', function (s) { return s.channelWords; },
               info.channelRequired);
    addColumns(info.bendColumns, info.bendColumnNames, 'bend', function (s) { return s.bendWords; },
               info.bendRequired);
    var programs = [];
    if (info.channelColumns) programs.push('channel');
    if (info.bendColumns) programs.push('bend');

    var head = $('assignments').tHead, body = $('assignments').tBodies[0];
    head.textContent = '';
    body.textContent = '';
    var groups = head.insertRow(), names = head.insertRow();
    var first = cell(groups, 'Student', 'colgroup');
    first.colSpan = 2;
    programs.forEach(function (p) {
      var n = columns.filter(function (c) { return c.program === p; }).length;
      var g = cell(groups, p, 'colgroup');
      g.colSpan = n;
    });
    cell(groups, 'klucz', 'colgroup').colSpan = programs.length;
    cell(names, 'Lp.', 'col');
    cell(names, 'student', 'col');
    columns.forEach(function (c) { cell(names, c.name, 'col'); });
    programs.forEach(function (p) { cell(names, p, 'col'); });

    info.students.forEach(function (s) {
      var r = body.insertRow();
      cell(r, String(s.row));
      cell(r, s.name, 'row');
      columns.forEach(function (c) {
        var td = cell(r, c.word(s));
        td.className = 'number';
      });
      programs.forEach(function (p) {
        var td = cell(r, '');
        if (!s[p]) return;
        var own = files.filter(function (f) { return f.row === s.row && f.program === p; });
        var report = own.filter(function (f) { return /\.txt$/.test(f.path); });
        if (!report.length) {
          td.textContent = 'brak klucza';
          td.className = 'alarm';
          return;
        }
        own.forEach(function (f, k) {
          if (k) td.appendChild(document.createTextNode(' '));
          var svg = /\.svg$/.test(f.path);
          var what = svg ? 'rysunek' + (own.length > 2 ? ' ' + k : '') : 'raport';
          // Named for a screen reader by its student and exercise: the
          // table's hundred links are otherwise all "raport" and "rysunek".
          td.appendChild(fileLink(f.path, f.bytes, what)).setAttribute('aria-label', what + ': ' + s.name + ', ' + p);
        });
      });
    });
  }

  // The handouts: each page as plot's SVG writer writes it for handouts.pdf,
  // taken into the page as elements (the SVG holds no script; every text
  // in it is escaped by the writer).
  function showHandouts(pages, info) {
    var box = $('handouts');
    box.textContent = '';
    pages.forEach(function (bytes, k) {
      var doc = new DOMParser().parseFromString(KtKitCall.text(bytes), 'image/svg+xml');
      var page = document.createElement('section');
      page.className = 'handout';
      var student = info.students[k];
      var label = 'Kartka: ' + (student ? student.name : String(k + 1));
      page.setAttribute('aria-label', label);
      if (doc.documentElement.localName === 'svg') {
        var picture = page.appendChild(document.importNode(doc.documentElement, true));
        picture.setAttribute('role', 'img');
        picture.setAttribute('aria-label', label);
      }
      box.appendChild(page);
    });
    $('handouts-panel').hidden = pages.length === 0;
  }

  // The ZIP of the whole key: the class file and every file of the key
  // beside it, as `class-kit make` writes them (the drawings as SVG).
  function zipOf(className, bytes, files) {
    var entries = {};
    files.forEach(function (f) { entries[f.path] = f.bytes; });
    var name = KtPage.downloadName(className);
    if (entries[name]) name = 'class-' + name;
    entries[name] = bytes;
    return fflate.zipSync(entries, { level: 6 });
  }

  function show(name, bytes, title, result) {
    var infoPart = result.parts.filter(function (p) { return p.name === '#class'; })[0];
    var info = JSON.parse(KtKitCall.text(infoPart.bytes));
    var files = [];
    var pages = [];
    result.parts.forEach(function (p) {
      if (p.name === '#handout') pages.push(p.bytes);
      else if (p.name[0] !== '#') {
        var about = info.files.filter(function (f) { return f.path === p.name; })[0] || {};
        files.push({ path: p.name, bytes: p.bytes, row: about.row, program: about.program });
      }
    });
    revoke(shown);
    shown = { name: name, bytes: bytes, title: title, info: info, urls: [] };
    link($('class-download'), bytes, name, 'text/csv').textContent = 'Plik klasy (' + KtPage.downloadName(name) + ')';
    ['channel', 'bend'].forEach(function (p) {
      var a = $('key-' + p + '-download');
      var f = files.filter(function (x) { return x.path === 'key-' + p + '.csv'; })[0];
      if (f) link(a, f.bytes, f.path, 'text/csv');
      else a.hidden = true;
    });
    link($('zip-download'), zipOf(name, bytes, files), 'klucz.zip', 'application/zip');
    var failures = $('class-failures');
    failures.textContent = '';
    info.failures.forEach(function (f) {
      var li = document.createElement('li');
      li.textContent = f;
      failures.appendChild(li);
    });
    failures.hidden = info.failures.length === 0;
    showTable(info, files);
    showHandouts(pages, info);
    $('class-view').hidden = false;
  }

  function clear() {
    revoke(shown);
    shown = null;
    $('class-view').hidden = true;
    $('class-failures').hidden = true;
    $('handouts-panel').hidden = true;
    $('handouts').textContent = '';
  }

  // ---- The browser's storage ---------------------------------------------

  // The class file's bytes kept as a string of one character per byte.
  function keep(name, bytes, title) {
    var chars = [];
    for (var k = 0; k < bytes.length; k += 8192)
      chars.push(String.fromCharCode.apply(null, bytes.subarray(k, k + 8192)));
    try {
      localStorage.setItem(STORE_KEY, JSON.stringify({ name: name, bytes: chars.join(''), title: title }));
      return true;
    } catch (e) {
      return false;
    }
  }

  function kept() {
    try {
      var c = JSON.parse(localStorage.getItem(STORE_KEY) || 'null');
      if (!c || typeof c.bytes !== 'string') return null;
      var bytes = new Uint8Array(c.bytes.length);
      for (var k = 0; k < bytes.length; k++) bytes[k] = c.bytes.charCodeAt(k);
      return { name: String(c.name || 'klasa.csv'), bytes: bytes, title: String(c.title || '') };
    } catch (e) {
      return null;
    }
  }

  // ---- Making a class ------------------------------------------------------

  function notify() {
    listeners.forEach(function (fn) { fn(shown); });
  }

  function countText(n) {
    return 'liczba studentów ' + n;
  }

  // The key of the class file; from tells where it came from, for the status.
  // A class file the kit refuses leaves the class shown before as it was.
  function use(name, bytes, title, from) {
    return callKit(function (kit) { return KtKitCall.make(kit, bytes, title); }).then(function (result) {
      if (!result.ok) {
        say('Plik klasy ' + name + ' nie został przyjęty: ' + name + ': ' + result.error +
            (shown ? ' (pokazana jest nadal klasa ' + shown.name + ')' : ''), true);
        return false;
      }
      show(name, bytes, title, result);
      var stored = keep(name, bytes, title);
      var n = shown.info.students.length;
      say(from + ' ' + name + ': ' + countText(n) + '.' +
          (shown.info.failures.length ? ' Niektórych kluczy nie da się obliczyć (poniżej).' : '') +
          (stored ? ' Klasa jest zapamiętana w tej przeglądarce.' : ' Klasy nie udało się zapamiętać w przeglądarce.'),
          shown.info.failures.length > 0);
      notify();
      return true;
    }, function (e) {
      say('Klucza nie udało się przygotować: ' + why(e), true);
      return false;
    });
  }

  function openFile(file) {
    readFile(file).then(function (bytes) {
      if (bytes.length > MOST_BYTES) {
        say('Plik klasy ' + file.name + ' nie został przyjęty: ' + file.name + ': longer than 16 MB', true);
        return;
      }
      return use(file.name, bytes, $('class-title').value, 'Klasa z pliku');
    }, function (e) {
      say('Pliku ' + file.name + ' nie udało się przeczytać: ' + why(e), true);
    });
  }

  function vary() {
    var names = $('vary-names').value;
    var spread = $('vary-spread').value.trim(), seed = $('vary-seed').value.trim();
    // The base row is read once the module is there: it fills an empty one.
    callKit(function (kit) {
      return KtKitCall.vary(kit, $('vary-base').value, names, spread, seed);
    }).then(function (r) {
      if (!r.ok) {
        say('Klasy nie udało się utworzyć: ' + r.error, true);
        return;
      }
      use('klasa.csv', r.parts[0].bytes, $('class-title').value, 'Klasa z wiersza bazowego (rozrzut ' + spread +
          ', ziarno ' + seed + '),');
    }, function (e) {
      say('Klasy nie udało się utworzyć: ' + why(e), true);
    });
  }

  function forget() {
    try { localStorage.removeItem(STORE_KEY); } catch (e) { /* nothing kept */ }
    clear();
    say('Klasa zapomniana: w przeglądarce nie ma już żadnej klasy.');
    notify();
  }

  $('class-file').addEventListener('change', function () {
    var f = $('class-file').files[0];
    if (f) openFile(f);
    $('class-file').value = '';
  });
  dropZone($('class-drop'), function (files) { openFile(files[0]); });
  $('vary-button').addEventListener('click', vary);
  $('class-title').addEventListener('change', function () {
    if (shown) use(shown.name, shown.bytes, $('class-title').value, 'Klasa');
  });
  $('print-button').addEventListener('click', function () { window.print(); });
  $('forget-button').addEventListener('click', forget);

  var last = kept();
  if (last) {
    $('class-title').value = last.title;
    use(last.name, last.bytes, last.title, 'Klasa z pamięci przeglądarki,');
  } else {
    kitModule().then(function () {
      say('Otwórz plik klasy albo utwórz klasę z wiersza bazowego.');
    }, function (e) {
      say('Moduł klasy nie dał się uruchomić: ' + why(e), true);
    });
  }

  return {
    current: function () { return shown; },
    onChange: function (fn) { listeners.push(fn); },
    callKit: callKit, readFile: readFile, dropZone: dropZone, why: why, MOST_BYTES: MOST_BYTES
  };
})();
