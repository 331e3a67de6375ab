// SPDX-License-Identifier: MIT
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
      }).catch(function (e) {
        var barred = new Error('IndexedDB');
        barred.opening = true;
        barred.cause = e;
        throw barred;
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
  //
  // Beside each copy, in the same transaction, goes its seal: a small
  // record {key: 'seal|' + the copy's key, seal: the copy's key} that says
  // the copy holds all the program had written.  When a later section
  // finds no room, the copy of the sections before stays and its seal is
  // deleted, which needs no room: a copy marked "sealed" whose seal is gone
  // is listed as incomplete, after a reload too.  Copies stored before
  // seals were kept carry no "sealed" and are listed as they are.
  function keyOf(report) {
    return report.program + '|' + report.name + '|' + report.started.toISOString();
  }

  function sealKey(key) { return 'seal|' + key; }

  function store(report) {
    var key = keyOf(report);
    return request('readwrite', function (s) {
      s.put({ key: sealKey(key), seal: key });
      return s.put({
        key: key, program: report.program, name: report.name, started: report.started.toISOString(),
        size: report.bytes.length, bytes: report.bytes, sealed: true
      });
    });
  }

  function unseal(report) {
    return request('readwrite', function (s) { return s.delete(sealKey(keyOf(report))); });
  }

  // The download links of the list shown; revoked when it is shown anew.
  var listUrls = [];
  function list() {
    return request('readonly', function (s) { return s.getAll(); }).then(function (records) {
      listUrls.forEach(function (u) { URL.revokeObjectURL(u); });
      listUrls = [];
      var seals = {};
      records.forEach(function (r) { if (typeof r.seal === 'string') seals[r.seal] = true; });
      var all = records.filter(function (r) { return typeof r.seal !== 'string'; });
      all.forEach(function (r) { r.short = r.sealed === true && !seals[r.key]; });
      all.sort(function (a, b) { return a.started < b.started ? 1 : a.started > b.started ? -1 : 0; });
      var body = $('stored').querySelector('tbody');
      body.replaceChildren();
      all.forEach(function (r) { body.appendChild(row(r)); });
      $('stored').hidden = all.length === 0;
      var short = all.some(function (r) { return r.short; });
      say(all.length === 0
        ? 'Nie ma zapisanych raportów. Każda zamknięta sekcja raportu jest od razu zapisywana w przeglądarce.'
        : 'Raporty zapisane w tej przeglądarce (każda zamknięta sekcja od razu):' +
          (short ? ' raport oznaczony jako niepełny ma tylko pierwsze sekcje, na dalsze zabrakło miejsca.' : ''),
          false);
    });
  }

  function row(r) {
    var tr = document.createElement('tr');
    tr.dataset.key = r.key;
    var size = KtPage.sizeText(r.size);
    if (r.short) {
      tr.className = 'short';
      size += ' (niepełny: bez sekcji, na które zabrakło miejsca)';
    }
    [r.program, r.name, new Date(r.started).toLocaleString('pl-PL'), size]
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
      request('readwrite', function (s) {
        s.delete(sealKey(r.key));
        return s.delete(r.key);
      }).then(list);
    });
    [a, del].forEach(function (el) {
      var td = document.createElement('td');
      td.appendChild(el);
      tr.appendChild(td);
    });
    return tr;
  }

  function say(text, alarm) {
    var info = $('stored-info');
    info.textContent = text;
    info.classList.toggle('alarm', alarm);
  }

  // A refusal of the browser in the page's words: its own text is in the
  // browser's language and names its machinery, so it is not shown.
  // Storage barred to the page (site data blocked in the settings, a
  // sandboxed frame) shows as a database that does not open.
  var FULL = 'Pamięć przeglądarki na raporty jest pełna';
  var BARRED = 'Przeglądarka nie pozwala tej stronie zapisywać raportów ' +
               '(na przykład gdy dane witryn są zablokowane w jej ustawieniach)';
  var KEEP = 'Cały raport jest pod linkiem „Pobierz raport” w panelu Raport: pobierz go, zanim zamkniesz stronę.';
  var ROOM = 'Miejsce zwolnisz, usuwając z listy raporty już pobrane.';
  function isFull(e) {
    var cause = e && e.opening ? e.cause : e;
    return !!cause && cause.name === 'QuotaExceededError';
  }
  function refusal(e, name) {
    if (isFull(e)) return FULL + ': raport ' + name + ' nie został w niej zapisany w całości. ' + KEEP + ' ' + ROOM;
    if (e && e.opening) return BARRED + ': raport ' + name + ' nie został zapisany. ' + KEEP;
    return 'Przeglądarka nie zapisała raportu ' + name + '. ' + KEEP;
  }

  // Stores the report and shows the list again; a refusal of the browser
  // is said below the list, after the copy stored before, now short, has
  // lost its seal.  One report at a time, in the order they came.
  var queue = Promise.resolve();
  function keep(report) {
    queue = queue.then(function () {
      return store(report).then(list, function (e) {
        var text = refusal(e, report.name);
        return unseal(report).then(list).catch(function () {}).then(function () { say(text, true); });
      });
    }).catch(function () {});
  }

  function start() {
    list().catch(function (e) {
      say((isFull(e) ? FULL : BARRED) + '. Raport programu pobierzesz linkiem „Pobierz raport” w panelu Raport.',
          true);
    });
  }

  return { keep: keep, start: start };
})();
