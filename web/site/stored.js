// The stored reports: every closed section kept in the browser's IndexedDB,
// and their list with a download link and a delete button for each.  The
// database connection and the list's object URLs are this script's alone;
// a run hands over what to store and keeps nothing here.
// Chromium compiles the script's functions while it loads, not each at
// its first call on the page's thread (docs/web.md, the start-up):
//# allFunctionsCalledOnLoad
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
      if (all.length === 0)
        tell(false, 'No stored reports. Every closed section of a report is stored in the browser at once.');
      else if (short)
        tell(false, 'Reports stored in this browser (every closed section at once): a report marked ' +
                   'as short has only its first sections, there was no room for the rest.');
      else
        tell(false, 'Reports stored in this browser (every closed section at once):');
    });
  }

  function row(r) {
    var tr = document.createElement('tr');
    tr.dataset.key = r.key;
    var size = KtPage.sizeText(r.size);
    if (r.short) tr.className = 'short';
    var begun = new Date(r.started).toLocaleString(KtLanguage.language() === 'pl' ? 'pl-PL' : 'en-GB');
    [r.program, r.name, begun, size]
      .forEach(function (text, k) {
        var td = document.createElement('td');
        if (k === 3 && r.short) KtLanguage.say(td, 'text', '%1 (short: without the sections there was no room for)', text);
        else td.textContent = text;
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
    KtLanguage.say(del, 'text', 'Delete');
    KtLanguage.say(del, 'aria-label', 'Delete the report %1 of %2', r.name, begun);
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

  // The line above the list: a msgid and its values, an alarm or not.
  function tell(alarm) {
    var info = $('stored-info');
    KtLanguage.say.apply(null, [info, 'text'].concat(Array.prototype.slice.call(arguments, 1)));
    info.classList.toggle('alarm', alarm);
  }

  // A refusal of the browser in the page's words: its own text is in the
  // browser's language and names its machinery, so it is not shown.
  // Storage barred to the page (site data blocked in the settings, a
  // sandboxed frame) shows as a database that does not open.
  function isFull(e) {
    var cause = e && e.opening ? e.cause : e;
    return !!cause && cause.name === 'QuotaExceededError';
  }
  // The refusal's msgid (marked for the catalogue, said by tell) and values.
  function N_(msgid) { return msgid; }
  function refusal(e, name) {
    if (isFull(e))
      return [N_('The browser\'s memory for reports is full: the report %1 was not stored in it whole. ' +
              'The whole report is under the link "Download the report" in the Report panel: ' +
              'download it before you close the page. You free room by deleting reports already ' +
              'downloaded from the list.'), name];
    if (e && e.opening)
      return [N_('The browser does not let this page store reports (for instance when site data ' +
              'are blocked in its settings): the report %1 was not stored. The whole report is ' +
              'under the link "Download the report" in the Report panel: download it before you ' +
              'close the page.'), name];
    return [N_('The browser did not store the report %1. The whole report is under the link ' +
            '"Download the report" in the Report panel: download it before you close the page.'), name];
  }

  // Stores the report and shows the list again; a refusal of the browser
  // is said below the list, after the copy stored before, now short, has
  // lost its seal.  One report at a time, in the order they came.
  var queue = Promise.resolve();
  function keep(report) {
    queue = queue.then(function () {
      return store(report).then(list, function (e) {
        var text = refusal(e, report.name);
        return unseal(report).then(list).catch(function () {}).then(function () {
          tell.apply(null, [true].concat(text));
        });
      });
    }).catch(function () {});
  }

  function start() {
    list().catch(function (e) {
      if (isFull(e))
        tell(true, 'The browser\'s memory for reports is full. You download the program\'s report ' +
                  'with the link "Download the report" in the Report panel.');
      else
        tell(true, 'The browser does not let this page store reports (for instance when site data ' +
                  'are blocked in its settings). You download the program\'s report with the link ' +
                  '"Download the report" in the Report panel.');
    });
  }

  return { keep: keep, start: start };
})();
