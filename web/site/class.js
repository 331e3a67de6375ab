// The class of the teacher's page: opened from a class file (chosen or
// dropped) or made by vary from a base row and a list of names, its key
// made by the kit (kit.js), shown as the table of assignments with the
// downloads of the key (each file, and all of them as one ZIP) and the
// handouts to print.  The last class is kept in the browser's storage
// until the teacher forgets it.  Holds the kit's module, which the check
// of the reports (check.js) calls through this script too.
'use strict';

var KtClass = (function () {
  var $ = KtPage.$, W = KtWords;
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
        if (!baseFields) showBaseForm(KtKitCall.baseFields(kit));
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

  // ---- The base row as a form ----------------------------------------------

  // The fields of both programs' values ([{ column, label, unit, example,
  // program, required }]), once shown.
  var baseFields = null;

  function fieldId(f) { return 'base-' + f.program + '-' + f.column; }

  // One labelled field per value, in the handout's words and units, the
  // required ones filled with the example values; each program's group
  // under its name.
  function showBaseForm(fields) {
    baseFields = fields;
    var box = $('base-fields');
    box.textContent = '';
    ['channel', 'bend'].forEach(function (program) {
      var group = document.createElement('div');
      group.className = 'base-group';
      var title = group.appendChild(document.createElement('p'));
      title.className = 'base-program';
      title.textContent = program;
      fields.filter(function (f) { return f.program === program; }).forEach(function (f) {
        var p = group.appendChild(document.createElement('p'));
        var label = p.appendChild(document.createElement('label'));
        label.htmlFor = fieldId(f);
        label.textContent = f.label + ', ' + f.column + (f.unit ? ' [' + f.unit + ']' : '');
        var input = p.appendChild(document.createElement('input'));
        input.id = fieldId(f);
        input.inputMode = 'decimal';
        input.size = 8;
        input.value = f.example;
        if (!f.required) input.placeholder = 'domyślna';
      });
      box.appendChild(group);
    });
  }

  // The class file of the base row the form holds: the columns of each
  // program with a value filled in (its required ones always), a decimal
  // comma written as the programs' point.
  function baseCsv() {
    var header = ['student'], values = [''];
    ['channel', 'bend'].forEach(function (program) {
      var own = baseFields.filter(function (f) { return f.program === program; });
      var words = own.map(function (f) { return $(fieldId(f)).value.trim().replace(',', '.'); });
      var used = own.some(function (f, k) { return f.required && words[k] !== ''; });
      if (!used) return;
      own.forEach(function (f, k) {
        if (!f.required && words[k] === '') return;
        header.push(f.column);
        values.push(/[",\r\n]/.test(words[k]) ? '"' + words[k].replace(/"/g, '""') + '"' : words[k]);
      });
    });
    return header.join(',') + '\n' + values.join(',') + '\n';
  }

  // The spread as typed in percent ("20", "2,5") as the kit's fraction
  // ("0.2", "0.025"), by moving the decimal point; null when no number.
  function spreadOf(percent) {
    var m = /^(\d+)(?:[.,](\d+))?$/.exec(percent.trim());
    if (!m) return null;
    var digits = m[1] + (m[2] || ''), point = m[1].length - 2;
    while (point < 1) { digits = '0' + digits; point++; }
    var whole = digits.slice(0, point).replace(/^0+(?=\d)/, ''), part = digits.slice(point).replace(/0+$/, '');
    return part ? whole + '.' + part : whole;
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

  // The pages of key.pdf: the key tables as the command draws them, shown
  // on screen and printed alone by "Drukuj klucz".
  function showKeyPages(pages) {
    var box = $('key-pages');
    box.textContent = '';
    pages.forEach(function (bytes, k) {
      var doc = new DOMParser().parseFromString(KtKitCall.text(bytes), 'image/svg+xml');
      var page = document.createElement('section');
      page.className = 'key-page';
      var label = W.t('keyPage', k + 1);
      page.setAttribute('aria-label', label);
      if (doc.documentElement.localName === 'svg') {
        var picture = page.appendChild(document.importNode(doc.documentElement, true));
        picture.setAttribute('role', 'img');
        picture.setAttribute('aria-label', label);
      }
      box.appendChild(page);
    });
    $('key-panel').hidden = pages.length === 0;
    $('print-key-button').hidden = pages.length === 0;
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
    var pages = [], keyPages = [];
    result.parts.forEach(function (p) {
      if (p.name === '#handout') pages.push(p.bytes);
      else if (p.name === '#keypage') keyPages.push(p.bytes);
      else if (p.name[0] !== '#') {
        var about = info.files.filter(function (f) { return f.path === p.name; })[0] || {};
        files.push({ path: p.name, bytes: p.bytes, row: about.row, program: about.program });
      }
    });
    revoke(shown);
    shown = { name: name, bytes: bytes, title: title, info: info, urls: [] };
    link($('class-download'), bytes, name, 'text/csv').textContent = W.t('classLink', KtPage.downloadName(name));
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
    showKeyPages(keyPages);
    $('class-view').hidden = false;
  }

  function clear() {
    revoke(shown);
    shown = null;
    $('class-view').hidden = true;
    $('class-failures').hidden = true;
    $('handouts-panel').hidden = true;
    $('handouts').textContent = '';
    $('key-panel').hidden = true;
    $('key-pages').textContent = '';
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
      // A class shown but not kept: the one kept before goes, so that the
      // next visit never shows it as the current class.
      try { localStorage.removeItem(STORE_KEY); } catch (e2) { /* barred */ }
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
    $('add-button').hidden = !shown;
    listeners.forEach(function (fn) { fn(shown); });
  }

  // Whether a new class may take the place of the one shown: the teacher
  // says so.
  function mayReplace() {
    return !shown || window.confirm(W.t('replaceClass', W.excerpt(shown.name)));
  }

  // The key of the class file; from tells where it came from, for the status.
  // A class file the kit refuses leaves the class shown before as it was.
  function use(name, bytes, title, from, note) {
    return callKit(function (kit) { return KtKitCall.make(kit, bytes, title); }).then(function (result) {
      if (!result.ok) {
        say(W.t('classRefused', W.excerpt(name), W.excerpt(name) + ': ' + W.excerpt(result.error)) +
            (shown ? W.t('classStill', W.excerpt(shown.name)) : ''), true);
        return false;
      }
      show(name, bytes, title, result);
      var stored = keep(name, bytes, title);
      var n = shown.info.students.length;
      say(W.t('classShown', from, W.excerpt(name), n) + (note || '') +
          (shown.info.failures.length ? W.t('someKeysFailed') : '') + (stored ? W.t('stored') : W.t('notStored')),
          shown.info.failures.length > 0 || !stored);
      notify();
      return true;
    }, function (e) {
      say(W.t('keyFailed', W.excerpt(why(e))), true);
      return false;
    });
  }

  function openFile(file) {
    if (!mayReplace()) return;
    readFile(file).then(function (bytes) {
      if (bytes.length > MOST_BYTES) {
        say(W.t('classTooLong', W.excerpt(file.name)), true);
        return;
      }
      return use(file.name, bytes, $('class-title').value, W.t('fromFile'));
    }, function (e) {
      say(W.t('classUnread', W.excerpt(file.name), W.excerpt(why(e))), true);
    });
  }

  function vary() {
    var names = $('vary-names').value;
    var percent = $('vary-spread').value.trim(), spread = spreadOf(percent), seed = $('vary-seed').value.trim();
    if (spread === null) {
      say(W.t('badSpread'), true);
      return;
    }
    if (!mayReplace()) return;
    callKit(function (kit) {
      return KtKitCall.vary(kit, baseCsv(), names, spread, seed);
    }).then(function (r) {
      if (!r.ok) {
        say(W.t('varyFailed', W.excerpt(r.error)), true);
        return;
      }
      use('klasa.csv', r.parts[0].bytes, $('class-title').value, W.t('fromVary', percent, W.excerpt(seed)));
    }, function (e) {
      say(W.t('varyFailed', W.excerpt(why(e))), true);
    });
  }

  // The rows of a class file without its header: its lines after the first.
  function rowsOf(text) {
    var at = text.indexOf('\n');
    return at < 0 ? '' : text.slice(at + 1);
  }

  // "Dodaj studentów": the class shown keeps every row as it is; the names
  // typed that it does not hold yet get data of their own from the base
  // row, drawn again (the next draw number) while one of them would have
  // the data of a student already in the class.
  function addStudents() {
    if (!shown) return;
    var have = {};
    shown.info.students.forEach(function (s) { have[s.name] = true; });
    var fresh = $('vary-names').value.split(/\r?\n/).map(function (n) { return n.trim(); })
      .filter(function (n, k, all) { return n !== '' && !have[n] && all.indexOf(n) === k; });
    if (!fresh.length) {
      say(W.t('noNewNames'), true);
      return;
    }
    var percent = $('vary-spread').value.trim(), spread = spreadOf(percent);
    if (spread === null) {
      say(W.t('badSpread'), true);
      return;
    }
    var before = shown, text = KtKitCall.text(before.bytes);
    var header = text.slice(0, text.indexOf('\n') + 1);
    var seed;
    try { seed = BigInt($('vary-seed').value.trim() || '1'); } catch (e) { seed = 1n; }
    var taken = {};
    shown.info.students.forEach(function (s) { taken[s.channelWords.join(',') + '|' + s.bendWords.join(',')] = true; });
    function attempt(kit, tries) {
      var r = KtKitCall.vary(kit, baseCsv(), fresh.join('\n') + '\n', spread, String(seed + BigInt(tries)));
      if (!r.ok) return r;
      var drawn = KtKitCall.text(r.parts[0].bytes);
      if (drawn.slice(0, drawn.indexOf('\n') + 1) !== header) {
        return { ok: false, error: W.t('addOtherColumns') };
      }
      var merged = new TextEncoder().encode(text.replace(/\n?$/, '\n') + rowsOf(drawn));
      var made = KtKitCall.make(kit, merged, $('class-title').value);
      if (!made.ok) return made;
      var info = JSON.parse(KtKitCall.text(made.parts.filter(function (p) { return p.name === '#class'; })[0].bytes));
      var clash = info.students.slice(before.info.students.length).some(function (s) {
        return taken[s.channelWords.join(',') + '|' + s.bendWords.join(',')];
      });
      if (clash && tries < 20) return attempt(kit, tries + 1);
      return { ok: true, bytes: merged };
    }
    callKit(function (kit) { return attempt(kit, 1); }).then(function (r) {
      if (shown !== before) return;
      if (!r.ok) {
        say(W.t('varyFailed', W.excerpt(r.error)), true);
        return;
      }
      use(before.name, r.bytes, $('class-title').value, W.t('fromAdd'),
          ' ' + W.t('addedNames', fresh.length, W.excerpt(fresh.join(', '), 200)));
    }, function (e) {
      say(W.t('varyFailed', W.excerpt(why(e))), true);
    });
  }

  function forget() {
    if (shown && !window.confirm(W.t('forgetClass', W.excerpt(shown.name)))) return;
    try { localStorage.removeItem(STORE_KEY); } catch (e) { /* nothing kept */ }
    clear();
    say(W.t('forgotten'));
    notify();
  }

  $('class-file').addEventListener('change', function () {
    var f = $('class-file').files[0];
    if (f) openFile(f);
    $('class-file').value = '';
  });
  dropZone($('class-drop'), function (files) { openFile(files[0]); });
  $('vary-button').addEventListener('click', vary);
  $('add-button').addEventListener('click', addStudents);
  $('class-title').addEventListener('change', function () {
    if (shown) use(shown.name, shown.bytes, $('class-title').value, W.t('fromFile'));
  });
  $('print-button').addEventListener('click', function () { window.print(); });
  // The key printed alone: the page's print style shows the key's pages
  // in place of the handouts while the class print-key is on.
  $('print-key-button').addEventListener('click', function () {
    document.body.classList.add('print-key');
    try { window.print(); } finally { document.body.classList.remove('print-key'); }
  });
  $('forget-button').addEventListener('click', forget);

  var last = kept();
  if (last) {
    $('class-title').value = last.title;
    use(last.name, last.bytes, last.title, W.t('fromStore'));
  } else {
    kitModule().then(function () {
      say(W.t('ready'));
    }, function (e) {
      say(W.t('kitFailed', W.excerpt(why(e))), true);
    });
  }

  return {
    current: function () { return shown; },
    onChange: function (fn) { listeners.push(fn); },
    callKit: callKit, readFile: readFile, dropZone: dropZone, why: why, MOST_BYTES: MOST_BYTES
  };
})();
