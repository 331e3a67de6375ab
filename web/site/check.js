// SPDX-License-Identifier: MIT
// The check of the reports handed in: any number of files chosen or
// dropped, checked by the kit against the class shown (class.js) as
// `class-kit check` checks them, the verdicts as a table with each flagged
// row in colour and its diagnosis, and as the command's CSV.  The reports
// are kept in memory alone, and checked again when the class changes.
'use strict';

var KtCheck = (function () {
  var $ = KtPage.$;

  // The reports of the last choice: [{ name, bytes }].
  var reports = [];
  var csvUrl = null;

  function say(text, alarm) {
    var status = $('check-status');
    status.textContent = text;
    status.classList.toggle('alarm', !!alarm);
  }

  function clearTable() {
    $('verdicts').hidden = true;
    $('verdicts').tBodies[0].textContent = '';
    $('verdicts-download').hidden = true;
    if (csvUrl) URL.revokeObjectURL(csvUrl);
    csvUrl = null;
  }

  function showVerdicts(verdicts, csv) {
    clearTable();
    var body = $('verdicts').tBodies[0];
    var legend = {};
    document.querySelectorAll('#verdict-legend dt').forEach(function (dt) {
      legend[dt.textContent] = dt.nextElementSibling.textContent;
    });
    verdicts.forEach(function (v) {
      var r = body.insertRow();
      r.className = 'verdict-' + v.verdict + (v.verdict === 'ok' ? '' : ' flagged');
      [v.report, v.student, v.program, v.verdict, v.details, v.sender].forEach(function (text, k) {
        var c = k === 0 ? document.createElement('th') : document.createElement('td');
        if (k === 0) c.scope = 'row';
        c.textContent = text;
        if (k === 3 && legend[text]) c.title = legend[text];
        r.appendChild(c);
      });
    });
    $('verdicts').hidden = false;
    csvUrl = URL.createObjectURL(new Blob([csv], { type: 'text/csv' }));
    var a = $('verdicts-download');
    a.href = csvUrl;
    a.download = 'verdicts.csv';
    a.hidden = false;
    var flagged = verdicts.filter(function (v) { return v.verdict !== 'ok'; }).length;
    say('Sprawdzone raporty: ' + verdicts.length + '; zgodne z kluczem: ' + (verdicts.length - flagged) +
        '; oznaczone: ' + flagged + '.', flagged > 0);
  }

  function check() {
    var shown = KtClass.current();
    if (!reports.length) return;
    if (!shown) {
      clearTable();
      say('Najpierw otwórz albo utwórz klasę: raporty sprawdza się względem niej.', true);
      return;
    }
    KtClass.callKit(function (kit) { return KtKitCall.check(kit, shown.bytes, reports); }).then(function (r) {
      if (KtClass.current() !== shown) return;  // a newer class checks them again
      if (!r.ok) {
        clearTable();
        say('Plik klasy ' + shown.name + ' nie został przyjęty: ' + r.error, true);
        return;
      }
      var json = r.parts.filter(function (p) { return p.name === '#verdicts'; })[0];
      var csv = r.parts.filter(function (p) { return p.name === 'verdicts.csv'; })[0];
      showVerdicts(JSON.parse(KtKitCall.text(json.bytes)), csv.bytes);
    }, function (e) {
      clearTable();
      say('Raportów nie udało się sprawdzić: ' + KtClass.why(e), true);
    });
  }

  function take(files) {
    say('Czytanie plików: ' + files.length + '…');
    Promise.all(files.map(function (f) {
      return KtClass.readFile(f).then(function (bytes) { return { name: f.name, bytes: bytes }; });
    })).then(function (read) {
      reports = read;
      check();
    }, function (e) {
      say('Plików nie udało się przeczytać: ' + KtClass.why(e), true);
    });
  }

  $('report-files').addEventListener('change', function () {
    var files = Array.from($('report-files').files);
    if (files.length) take(files);
    $('report-files').value = '';
  });
  KtClass.dropZone($('reports-drop'), take);
  KtClass.onChange(function (shown) {
    if (!shown) {
      reports = [];
      clearTable();
      say('Raporty są sprawdzane względem wczytanej klasy.');
    } else {
      check();
    }
  });

  return { check: check };
})();
