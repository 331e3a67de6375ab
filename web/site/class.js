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

  // The module runs in a Web Worker (kit_worker.js), so that the page
  // answers while it works; where no worker can be made (a page opened
  // from a folder, file://), in the page itself.  kitCall(op, ...args) is
  // KtKitCall[op](kit, ...args) (kit_call.js) wherever the module runs, as
  // a promise.
  var worker = null, waiting = {}, nextCall = 1;

  // An answer's parts, their bytes handed over in one buffer (kit_worker.js's
  // pack), each as a view of its own place in it.
  function unpack(value, packed) {
    if (packed) {
      value.parts.forEach(function (p, k) {
        if (packed.size[k] !== undefined) p.bytes = packed.bytes.subarray(packed.at[k], packed.at[k] + packed.size[k]);
      });
    }
    return value;
  }

  function startWorker() {
    try {
      worker = new Worker('kit_worker.js');
    } catch (e) {
      worker = false;
      return;
    }
    worker.onmessage = function (e) {
      var call = waiting[e.data.id];
      delete waiting[e.data.id];
      if (!call) return;
      if (e.data.ok) call.resolve(unpack(e.data.value, e.data.packed));
      else call.reject(new Error(e.data.error));
    };
    // A worker that cannot start: the calls waiting on it run in the page.
    worker.onerror = function (e) {
      e.preventDefault();
      worker.terminate();
      worker = false;
      var calls = waiting;
      waiting = {};
      Object.keys(calls).forEach(function (id) {
        inPage(calls[id].op, calls[id].args).then(calls[id].resolve, calls[id].reject);
      });
    };
  }

  // The module in the page: created at the first call and kept; a call
  // that fails inside it gives it up, so that the next has a fresh one.
  // The languages handed over (catalogues, the handouts') are kept, and
  // handed to every fresh module too, as the worker does.
  var kitReady = null, catalogues = {};
  function inPage(op, args) {
    if (KtKitCall.catalogueCall(op)) catalogues[op + ' ' + (args.length > 1 ? args[0] : '')] = { op: op, args: args };
    if (!kitReady) {
      kitReady = KtPage.loadScript('vendor/fflate.js').then(function () { return KtPage.loadScript('formulas.js'); })
        .then(function () { return KtPage.loadScript('formula_picture.js'); })
        .then(function () { return KtPage.loadScript('kit.js'); })
        .then(function () { return createKit(); })
        .then(function (kit) {
          Object.keys(catalogues).forEach(function (k) {
            KtKitCall[catalogues[k].op].apply(null, [kit].concat(catalogues[k].args));
          });
          return kit;
        });
      kitReady.catch(function () { kitReady = null; });
    }
    if (op === 'setCatalogue') {
      pageCatalogue = args[0];
      if (plotReady) plotReady.then(function (plot) { setPlotCatalogue(plot, pageCatalogue); }, function () {});
    }
    var plot = op === 'makeWithZip' ? plotModule() : Promise.resolve(null);
    return Promise.all([kitReady, plot]).then(function (modules) {
      try {
        return KtKitCall[op].apply(null, [modules[0]].concat(args, modules[1] ? [modules[1]] : []));
      } catch (e) {
        kitReady = null;
        throw e;
      }
    });
  }

  // The drawing module (plot.js) in the page, for the worked solutions of
  // the key's ZIP, as the worker has it: made at the first ZIP, in the
  // language of the page's catalogue.
  var plotReady = null, pageCatalogue = null;
  function plotModule() {
    if (!plotReady) {
      plotReady = KtPage.loadScript('plot.js').then(function () { return KtPage.loadScript('plot_call.js'); })
        .then(function () { return createPlot(); })
        .then(function (plot) {
          if (pageCatalogue) setPlotCatalogue(plot, pageCatalogue);
          return plot;
        });
      plotReady.catch(function () { plotReady = null; });
    }
    return plotReady;
  }

  function kitCall(op) {
    var args = Array.prototype.slice.call(arguments, 1);
    if (worker === null) startWorker();
    if (!worker) return inPage(op, args);
    return new Promise(function (resolve, reject) {
      var id = nextCall++;
      waiting[id] = { resolve: resolve, reject: reject, op: op, args: args };
      worker.postMessage({ id: id, op: op, args: args });
    });
  }

  // The base row's form, from the module's tables of values: every call
  // that reads the form waits for it.
  var formReady = null;
  function kitModule() {
    if (!formReady) {
      formReady = kitCall('baseFields').then(function (fields) {
        if (!baseFields) showBaseForm(fields);
      });
      formReady.catch(function () { formReady = null; });
    }
    return formReady;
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
        var input = p.appendChild(document.createElement('input'));
        input.id = fieldId(f);
        input.inputMode = 'decimal';
        input.size = 8;
        input.value = f.example;
      });
      box.appendChild(group);
    });
    showFixedChoice(fields);
    labelBaseForm();
  }

  // Under "Więcej opcji": a box per value that vary draws (the required
  // ones), ticked to keep that value at the base row's for every student.
  function showFixedChoice(fields) {
    var set = $('vary-fixed') || $('vary-more').appendChild(document.createElement('fieldset'));
    set.id = 'vary-fixed';
    set.className = 'vary-fixed';
    set.textContent = '';
    set.setAttribute('aria-describedby', 'vary-fixed-hint');
    set.appendChild(document.createElement('legend'));
    var hint = set.appendChild(document.createElement('p'));
    hint.className = 'hint';
    hint.id = 'vary-fixed-hint';
    fields.filter(function (f) { return f.required; }).forEach(function (f) {
      var p = set.appendChild(document.createElement('p'));
      var input = p.appendChild(document.createElement('input'));
      input.type = 'checkbox';
      input.id = 'fixed-' + f.program + '-' + f.column;
      input.value = f.column;
      p.appendChild(document.createElement('label')).htmlFor = input.id;
    });
  }

  // The columns ticked to stay at the base row's value, as vary takes them.
  function fixedColumns() {
    return Array.from($('vary-fixed').querySelectorAll('input:checked')).map(function (i) { return i.value; }).join(',');
  }

  // The form's words in the page's language, the values typed kept.
  function labelBaseForm() {
    baseFields.forEach(function (f) {
      var input = $(fieldId(f));
      input.labels[0].textContent = W.fieldLabel(f) + ', ' + f.column + (f.unit ? ' [' + W.fieldUnit(f) + ']' : '');
      if (!f.required) input.placeholder = W.t('defaultValue');
      var fixed = $('fixed-' + f.program + '-' + f.column);
      if (fixed) fixed.labels[0].textContent = W.fieldLabel(f) + ', ' + f.column;
    });
    var set = $('vary-fixed');
    set.querySelector('legend').textContent = W.t('fixedLegend');
    $('vary-fixed-hint').textContent = W.t('fixedHint');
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
  // while they are dragged over it.  With takeEntries, a drop that holds a
  // folder goes to takeEntries(entries) instead (each item's
  // FileSystemEntry, to be walked).
  function dropZone(element, take, takeEntries) {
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
      // The entries are there only while the drop event lasts.
      var entries = Array.from(e.dataTransfer.items || []).map(function (item) {
        return item.kind === 'file' && item.webkitGetAsEntry ? item.webkitGetAsEntry() : null;
      });
      if (takeEntries && entries.length && entries.every(function (x) { return x; }) &&
          entries.some(function (x) { return x.isDirectory; })) {
        takeEntries(entries);
        return;
      }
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
    idle();
  }

  // The module at work: said at once (a line of its own, apart from the
  // messages of the class and of the check), while the page answers.
  function busy(text) {
    $('work-status').textContent = text;
    $('work-status').hidden = false;
  }
  function idle() {
    $('work-status').hidden = true;
    $('work-status').textContent = '';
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

  // A link whose address is made when it is first followed: a class of
  // hundreds has thousands of files, which would make thousands of
  // addresses at once, and a ZIP of many megabytes, which takes some 20 ms
  // to copy into a Blob.
  function lazyLink(a, bytes, name, type) {
    a.ktFile = { bytes: bytes, name: name, type: type, view: shown };
    a.href = '#';
    a.download = KtPage.downloadName(name);
    a.hidden = false;
    if (!a.ktLazy) {
      a.ktLazy = true;
      a.addEventListener('click', function () {
        var f = a.ktFile;
        if (a.getAttribute('href') === '#' && shown === f.view) link(a, f.bytes, f.name, f.type);
      });
    }
    return a;
  }

  // A file of the key as a link.
  function fileLink(path, bytes, text) {
    var a = lazyLink(document.createElement('a'), bytes, path.slice(path.lastIndexOf('/') + 1),
                     /\.svg$/.test(path) ? 'image/svg+xml' : null);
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

  // Work on many items in turns, the page answering between them: each(item,
  // k) on as many items as fit in a few milliseconds, then the rest in a
  // later task, while going() says the work is still wanted; done() after
  // the last.  Measured by the clock, so that a slower machine does fewer
  // at a turn: the browser lays out and paints what a turn added apart.
  // A turn waits for the browser's next frame, so that the layout of what
  // one turn added (three times its script's time, in a table of hundreds
  // of rows) never piles up with the next turn's; in a page out of sight,
  // which draws no frames, for the next task alone.
  var TURN_MS = 4;
  function later(fn) {
    if (document.visibilityState === 'visible') requestAnimationFrame(function () { setTimeout(fn, 0); });
    else setTimeout(fn, 0);
  }
  function inTurns(items, each, going, done) {
    var k = 0;
    function turn() {
      if (!going()) return;
      var started = performance.now();
      while (k < items.length) {
        each(items[k], k);
        k++;
        if (performance.now() - started >= TURN_MS) break;
      }
      if (k < items.length) later(turn);
      else if (done) done();
    }
    turn();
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

    var byOwner = {};
    files.forEach(function (f) { (byOwner[f.row + ' ' + f.program] = byOwner[f.row + ' ' + f.program] || []).push(f); });
    // The table in parts of a few dozen rows, each a table of its own with
    // the headers: a part added is laid out alone, where one table of
    // hundreds of rows is laid out whole again at each row added, and a
    // part out of sight is not laid out at all.
    var box = $('assignments'), body = null;
    box.textContent = '';
    function part(from) {
      var wrap = box.appendChild(document.createElement('div'));
      wrap.className = 'table-part';
      var table = wrap.appendChild(document.createElement('table'));
      var to = Math.min(from + PART_ROWS, info.students.length);
      table.createCaption().textContent = from ? W.t('assignmentsMore', from + 1, to) : W.t('assignments');
      var head = table.createTHead();
      var groups = head.insertRow(), names = head.insertRow();
      var first = cell(groups, W.t('studentGroup'), 'colgroup');
      first.colSpan = 2;
      programs.forEach(function (p) {
        var n = columns.filter(function (c) { return c.program === p; }).length;
        var g = cell(groups, p, 'colgroup');
        g.colSpan = n;
      });
      cell(groups, W.t('keyGroup'), 'colgroup').colSpan = programs.length;
      cell(names, W.t('rowNumber'), 'col');
      cell(names, W.t('studentColumn'), 'col');
      columns.forEach(function (c) { cell(names, c.name, 'col'); });
      programs.forEach(function (p) { cell(names, p, 'col'); });
      body = table.createTBody();
    }

    // The rows a few at a time, the page answering between them.
    var run = ++tableRun;
    inTurns(info.students, function (s, k) {
      if (k % PART_ROWS === 0) part(k);
      row(s);
    }, function () { return run === tableRun; });
    function row(s) {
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
        var own = byOwner[s.row + ' ' + p] || [];
        var report = own.filter(function (f) { return /\.txt$/.test(f.path); });
        if (!report.length) {
          td.textContent = W.t('noKey');
          td.className = 'alarm';
          return;
        }
        own.forEach(function (f, k) {
          if (k) td.appendChild(document.createTextNode(' '));
          var svg = /\.svg$/.test(f.path);
          var what = svg ? W.t('drawing') + (own.length > 2 ? ' ' + k : '') : W.t('report');
          // Named for a screen reader by its student and exercise: the
          // table's hundred links are otherwise all "raport" and "rysunek".
          td.appendChild(fileLink(f.path, f.bytes, what)).setAttribute('aria-label', what + ': ' + s.name + ', ' + p);
        });
      });
    }
  }
  var tableRun = 0, PART_ROWS = 50;

  // The handouts: each page as plot's SVG writer writes it for handouts.pdf,
  // taken into the page as elements (the SVG holds no script; every text
  // in it is escaped by the writer).
  // Taken in a few at a time, the page answering between them: a class of
  // hundreds has hundreds of pages.
  var handoutRun = 0;
  function showHandouts(pages, info) {
    var box = $('handouts'), run = ++handoutRun;
    box.textContent = '';

    function handout(bytes, k) {
      var doc = new DOMParser().parseFromString(KtKitCall.text(bytes), 'image/svg+xml');
      var page = document.createElement('section');
      page.className = 'handout';
      var student = info.students[k];
      var label = W.t('handout', student ? student.name : String(k + 1));
      page.setAttribute('aria-label', label);
      if (doc.documentElement.localName === 'svg') {
        var picture = page.appendChild(document.importNode(doc.documentElement, true));
        picture.setAttribute('role', 'img');
        picture.setAttribute('aria-label', label);
      }
      box.appendChild(page);
    }
    // Begun after the table's first rows, in a turn of its own.
    later(function () { inTurns(pages, handout, function () { return run === handoutRun; }); });
    $('handouts-panel').hidden = pages.length === 0;
  }

  // The pages of key.pdf: the key tables as the command draws them, shown
  // on screen (a few at a time) and printed alone by "Drukuj klucz".
  var keyRun = 0;
  function showKeyPages(pages) {
    var box = $('key-pages'), run = ++keyRun;
    box.textContent = '';
    later(function () { inTurns(pages, keyPage, function () { return run === keyRun; }); });
    function keyPage(bytes, k) {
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
    }
    $('key-panel').hidden = pages.length === 0;
    $('print-key-button').hidden = pages.length === 0;
  }

  function classInfo(result) {
    var infoPart = result.parts.filter(function (p) { return p.name === '#class'; })[0];
    return JSON.parse(KtKitCall.text(infoPart.bytes));
  }

  function show(name, bytes, title, result) {
    var info = classInfo(result);
    var files = [];
    var pages = [], keyPages = [], filesByPath = {};
    info.files.forEach(function (f) { filesByPath[f.path] = f; });
    result.parts.forEach(function (p) {
      if (p.name === '#handout') pages.push(p.bytes);
      else if (p.name === '#keypage') keyPages.push(p.bytes);
      else if (p.name[0] !== '#') {
        var about = filesByPath[p.name] || {};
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
    var failures = $('class-failures');
    failures.textContent = '';
    info.failures.forEach(function (f) {
      var li = document.createElement('li');
      li.textContent = f;
      failures.appendChild(li);
    });
    // A drawing plot-report draws nothing of, named as the command names it.
    (info.emptyDrawings || []).forEach(function (path) {
      var li = document.createElement('li');
      li.textContent = W.t('drawingNone', path);
      failures.appendChild(li);
    });
    failures.hidden = failures.children.length === 0;
    showTable(info, files);
    showHandouts(pages, info);
    showKeyPages(keyPages);
    var zip = result.parts.filter(function (p) { return p.name === '#zip'; })[0];
    lazyLink($('zip-download'), zip.bytes, 'klucz.zip', 'application/zip');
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

  // The lock of the class shown, { key, salt, id } (id: where it is kept,
  // null before it is first written), or null while the teacher has given
  // it no passphrase: a class is kept only locked.
  var lock = null;
  // The hand-ins of the check (check.js), kept with the class.
  var handIns = { get: function () { return []; }, set: function () {} };

  function sayStore(text, alarm) {
    var status = $('store-status');
    status.textContent = text;
    status.classList.toggle('alarm', !!alarm);
  }

  // The list of the classes kept, by the date each was written alone (the
  // title is inside the lock), and the controls that fit.
  // The classes kept as last read ([{ id, date }]): the list is read again
  // after each write.
  var storedList = [];
  function showStored() {
    return KtLocked.list().then(function (list) {
      storedList = list;
      showStoredList();
    });
  }
  function showStoredList() {
    var list = storedList, select = $('stored-list');
    var chosen = select.value;
    select.textContent = '';
    list.slice().reverse().forEach(function (e) {
      var o = document.createElement('option');
      o.value = e.id;
      o.textContent = W.t('lockedFrom', e.date.slice(0, 10) + ' ' + e.date.slice(11, 16));
      if (e.id === chosen || (lock && lock.id === e.id)) o.selected = true;
      select.appendChild(o);
    });
    $('stored-choice').hidden = list.length === 0;
    $('open-button').hidden = list.length === 0;
    $('lock-button').hidden = !shown || !!lock;
    $('lock-panel').hidden = list.length === 0 && !shown;
  }

  // Writes the class shown and its hand-ins into its lock; says what came
  // of it.  Without a lock, asks for a passphrase.
  function persist() {
    showStoredList();
    if (!shown) return Promise.resolve(false);
    if (!lock) {
      sayStore(W.t('lockAsk'), true);
      return Promise.resolve(false);
    }
    var reports = handIns.get().map(function (r) {
      return r.unreadable ? { name: r.name, unreadable: r.unreadable } : { name: r.name, bytes: KtLocked.base64(r.bytes) };
    });
    var value = { name: shown.name, bytes: KtLocked.base64(shown.bytes), title: shown.title, reports: reports };
    var held = lock;
    return KtLocked.save(held.id, held, value).then(function (id) {
      held.id = id;
      return showStored().then(function () {
        sayStore(W.t('storedLocked', reports.length));
        return true;
      });
    }, function () {
      // Nothing of it is kept now: the lock stays with the class shown, to
      // be tried again at the next change.
      held.id = null;
      return showStored().then(function () {
        sayStore(W.t('notStored'), true);
        return false;
      });
    });
  }

  // The passphrase given: a class shown without a lock is locked by it and
  // kept; else the class chosen in the list is opened by it.
  function passphraseGiven() {
    var pass = $('passphrase').value;
    if (pass === '') {
      sayStore(W.t('noPassphrase'), true);
      return;
    }
    if (shown && !lock) {
      sayStore(W.t('locking'));
      KtLocked.keyOf(pass).then(function (made) {
        $('passphrase').value = '';
        lock = { key: made.key, salt: made.salt, id: null };
        return persist();
      });
      return;
    }
    var id = $('stored-list').value;
    if (!id) return;
    sayStore(W.t('opening'));
    KtLocked.open(id, pass).then(function (got) {
      if (!got) {
        $('passphrase').value = '';
        sayStore(W.t('wrongPassphrase'), true);
        return;
      }
      $('passphrase').value = '';
      if (shown && !(lock && lock.id === id) && !mayReplace()) return;
      var v = got.value;
      lock = { key: got.lock.key, salt: got.lock.salt, id: id };
      handIns.set((v.reports || []).map(function (r) {
        return r.unreadable ? { name: r.name, unreadable: r.unreadable } : { name: r.name, bytes: KtLocked.unbase64(r.bytes) };
      }));
      $('class-title').value = v.title || '';
      sayStore(W.t('opened'));
      use(String(v.name || 'klasa.csv'), KtLocked.unbase64(v.bytes), String(v.title || ''), W.t('fromStore'), '', true);
    });
  }

  // A class kept unlocked by an earlier version of the page: shown once,
  // and no longer kept until the teacher locks it.
  function keptUnlocked() {
    try {
      var c = JSON.parse(localStorage.getItem(STORE_KEY) || 'null');
      localStorage.removeItem(STORE_KEY);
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
  // same: the class goes on (a title, students added, opened from its
  // lock) and keeps its lock; otherwise a new class asks for a passphrase.
  function use(name, bytes, title, from, note, same) {
    busy(W.t('working'));
    return kitCall('makeWithZip', bytes, title, KtPage.downloadName(name)).then(function (result) {
      if (!result.ok) {
        say(W.t('classRefused', W.excerpt(name), W.excerpt(name) + ': ' + W.excerpt(result.error)) +
            (shown ? W.t('classStill', W.excerpt(shown.name)) : ''), true);
        return false;
      }
      var same = classInfo(result).sameData || [];
      if (same.length) {
        say(W.t('classRefused', W.excerpt(name), W.t('sameData') + ' ' + W.excerpt(same[0], 200)) +
            (shown ? W.t('classStill', W.excerpt(shown.name)) : ''), true);
        return false;
      }
      show(name, bytes, title, result);
      if (!same) lock = null;
      var n = shown.info.students.length;
      say(W.t('classShown', from, W.excerpt(name), n) + (note || '') +
          (shown.info.failures.length ? W.t('someKeysFailed') : ''), shown.info.failures.length > 0);
      notify();
      persist();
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
    busy(W.t('working'));
    kitModule().then(function () {
      return kitCall('vary', baseCsv(), names, spread, seed, fixedColumns());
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

  // "Dodaj studentów": the class shown keeps every row as it is; the names
  // typed that it does not hold yet are dealt from the base row, each by
  // its own draw, apart from the data of the rows kept.
  function addStudents() {
    if (!shown) return;
    var percent = $('vary-spread').value.trim(), spread = spreadOf(percent), seed = $('vary-seed').value.trim();
    if (spread === null) {
      say(W.t('badSpread'), true);
      return;
    }
    var before = shown;
    busy(W.t('working'));
    kitModule().then(function () {
      return kitCall('varyKeeping', baseCsv(), $('vary-names').value, before.bytes, spread, seed, fixedColumns());
    }).then(function (r) {
      if (shown !== before) return;
      if (!r.ok) {
        say(W.t('varyFailed', W.excerpt(r.error)), true);
        return;
      }
      var dealt = JSON.parse(KtKitCall.text(r.parts.filter(function (p) { return p.name === '#dealt'; })[0].bytes));
      if (!dealt.length) {
        say(W.t('noNewNames'), true);
        return;
      }
      var csv = r.parts.filter(function (p) { return p.name === 'class.csv'; })[0].bytes;
      use(before.name, csv, $('class-title').value, W.t('fromAdd'),
          ' ' + W.t('addedNames', dealt.length, W.excerpt(dealt.join(', '), 200)), true);
    }, function (e) {
      say(W.t('varyFailed', W.excerpt(why(e))), true);
    });
  }

  function forget() {
    if (shown && !window.confirm(W.t('forgetClass', W.excerpt(shown.name)))) return;
    var gone = lock && lock.id ? KtLocked.remove(lock.id) : Promise.resolve();
    lock = null;
    clear();
    say(W.t('forgotten'));
    sayStore('');
    notify();
    showStoredList();
    gone.then(showStored);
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
    if (shown) use(shown.name, shown.bytes, $('class-title').value, W.t('fromTitle'), '', true);
  });
  // The handouts in the class's language (Polish unless chosen), whatever
  // the page's: the class shown is made again with them.
  $('handout-language').addEventListener('change', function () {
    kitCall('handoutLanguage', $('handout-language').value);
    if (shown) use(shown.name, shown.bytes, shown.title, W.t('fromTitle'), '', true);
  });
  $('print-button').addEventListener('click', function () { window.print(); });
  // The key printed alone: the page's print style shows the key's pages
  // in place of the handouts while the class print-key is on.
  $('print-key-button').addEventListener('click', function () {
    document.body.classList.add('print-key');
    try { window.print(); } finally { document.body.classList.remove('print-key'); }
  });
  $('forget-button').addEventListener('click', forget);

  $('passphrase').addEventListener('keydown', function (e) {
    if (e.key === 'Enter') {
      e.preventDefault();
      passphraseGiven();
    }
  });
  // Enter in the field submits the form: nothing leaves the page.
  $('lock-form').addEventListener('submit', function (e) { e.preventDefault(); });
  $('lock-button').addEventListener('click', passphraseGiven);
  $('open-button').addEventListener('click', passphraseGiven);

  // The kit speaks the page's language: its catalogue handed over before
  // the first call and at each switch, when the class shown is made again
  // in the new language (its messages, its key's pages; check.js checks
  // the reports again).
  kitCall('setCatalogue', KtLanguage.catalogue());
  KtLanguage.languages.forEach(function (lang) { kitCall('setLanguageCatalogue', lang, KtLanguage.catalogue(lang)); });
  KtLanguage.onChange(function () {
    kitCall('setCatalogue', KtLanguage.catalogue());
    if (baseFields) labelBaseForm();
    showStored();
    if (shown) use(shown.name, shown.bytes, shown.title, W.t('fromTitle'), '', true);
    else say(storedList.length ? W.t('readyLocked') : W.t('ready'));
  });

  var listed = showStored();
  var last = keptUnlocked();
  if (last) {
    $('class-title').value = last.title;
    use(last.name, last.bytes, last.title, W.t('fromStore'));
  } else {
    Promise.all([kitModule(), listed]).then(function () {
      say(storedList.length ? W.t('readyLocked') : W.t('ready'));
    }, function (e) {
      say(W.t('kitFailed', W.excerpt(why(e))), true);
    });
  }

  return {
    current: function () { return shown; },
    onChange: function (fn) { listeners.push(fn); },
    kitCall: kitCall, inTurns: inTurns, cell: cell, busy: busy, idle: idle, readFile: readFile, dropZone: dropZone, why: why, MOST_BYTES: MOST_BYTES,
    // check.js's hand-ins: read when the class is kept, set when it is opened.
    handIns: function (get, set) { handIns = { get: get, set: set }; },
    persist: persist,
    locked: function () { return !!(lock && lock.id); }
  };
})();
