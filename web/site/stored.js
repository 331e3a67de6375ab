// The stored reports: every closed section kept in the browser's IndexedDB,
// and their list with a download link and a delete button for each.  The
// database connection and the list's object URLs are this script's alone;
// a run hands over what to store and keeps nothing here.
'use strict';

var KtStored = (function () {
  var $ = KtPage.$;

  var dbPromise = null;  // the one connection, opened at the first use
  function db() {
    if (!dbPromise) {
      dbPromise = new Promise(function (resolve, reject) {
        var r = indexedDB.open('river-training-reports', 1);
        r.onupgradeneeded = function () { r.result.createObjectStore('reports', { keyPath: 'key' }); };
        r.onsuccess = function () { resolve(r.result); };
        r.onerror = function () { reject(r.error); };
      });
    }
    return dbPromise;
  }

  function request(mode, work) {
    return db().then(function (d) {
      return new Promise(function (resolve, reject) {
        var t = d.transaction('reports', mode);
        var r = work(t.objectStore('reports'));
        t.oncomplete = function () { resolve(r.result); };
        t.onerror = t.onabort = function () { reject(t.error || new Error('IndexedDB')); };
      });
    });
  }

  // One report of a run: {program, started (a Date), name, bytes}.  A run's
  // report is stored under its program, name and start, so that each
  // closed section replaces the one before.
  function store(report) {
    var started = report.started.toISOString();
    return request('readwrite', function (s) {
      return s.put({
        key: report.program + '|' + report.name + '|' + started,
        program: report.program, name: report.name, started: started,
        size: report.bytes.length, bytes: report.bytes
      });
    });
  }

  // The download links of the list shown; revoked when it is shown anew.
  var listUrls = [];
  function list() {
    return request('readonly', function (s) { return s.getAll(); }).then(function (all) {
      listUrls.forEach(function (u) { URL.revokeObjectURL(u); });
      listUrls = [];
      all.sort(function (a, b) { return a.started < b.started ? 1 : a.started > b.started ? -1 : 0; });
      var body = $('stored').querySelector('tbody');
      body.replaceChildren();
      all.forEach(function (r) { body.appendChild(row(r)); });
      $('stored').hidden = all.length === 0;
      $('stored-info').textContent = all.length === 0
        ? 'Nie ma zapisanych raportów. Każda zamknięta sekcja raportu jest od razu zapisywana w przeglądarce.'
        : 'Raporty zapisane w tej przeglądarce (każda zamknięta sekcja od razu):';
    });
  }

  function row(r) {
    var tr = document.createElement('tr');
    tr.dataset.key = r.key;
    [r.program, r.name, new Date(r.started).toLocaleString('pl-PL'), KtPage.sizeText(r.size)]
      .forEach(function (text) {
        var td = document.createElement('td');
        td.textContent = text;
        tr.appendChild(td);
      });
    var a = document.createElement('a');
    var url = URL.createObjectURL(new Blob([r.bytes], { type: 'application/octet-stream' }));
    listUrls.push(url);
    a.href = url;
    a.download = KtPage.downloadName(r.name);
    a.textContent = KtPage.downloadName(r.name);
    var del = document.createElement('button');
    del.type = 'button';
    del.textContent = 'Usuń';
    del.setAttribute('aria-label', 'Usuń raport ' + r.name + ' z ' + tr.children[2].textContent);
    del.addEventListener('click', function () {
      request('readwrite', function (s) { return s.delete(r.key); }).then(list);
    });
    [a, del].forEach(function (el) {
      var td = document.createElement('td');
      td.appendChild(el);
      tr.appendChild(td);
    });
    return tr;
  }

  // Stores the report and shows the list again; a refusal of the browser
  // is said below the list.
  function keep(report) {
    store(report).then(list, function (e) {
      $('stored-info').textContent = 'Przeglądarka nie zapisała raportu: ' + e.message;
    });
  }

  function start() {
    list().catch(function (e) {
      $('stored-info').textContent = 'Przeglądarka nie daje miejsca na raporty: ' + e.message;
    });
  }

  return { keep: keep, start: start };
})();
