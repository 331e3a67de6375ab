// The check of the reports handed in: files chosen or dropped, a folder,
// ZIP files of a platform's "download all submissions", batch after batch,
// each added to those before (a file already there, same name and bytes,
// is not taken twice), checked by the kit against the class shown
// (class.js) as `class-kit check` checks them.  The verdicts as a table,
// each flagged row in colour with its diagnosis, and as the command's CSV;
// the roster of the class as a table and as the CSV of check --roster.
// The reports are kept with the class in its lock (class.js), and
// checked again when the class changes.
'use strict';

var KtCheck = (function () {
  var $ = KtPage.$, W = KtWords;

  // Every hand-in so far, in the order taken: { name, bytes } or, for one
  // that could not be read, { name, unreadable } (the kit's words).
  var reports = [];
  var urls = [];

  function say(text, alarm) {
    var status = $('check-status');
    status.textContent = text;
    status.classList.toggle('alarm', !!alarm);
    KtClass.idle();
  }

  function clearTable() {
    tableRun++;
    ['verdicts', 'roster'].forEach(function (id) {
      $(id).hidden = true;
      $(id).tBodies[0].textContent = '';
    });
    $('roster').tHead.textContent = '';
    $('verdicts-download').hidden = true;
    $('roster-download').hidden = true;
    urls.forEach(function (u) { URL.revokeObjectURL(u); });
    urls = [];
  }

  function download(id, bytes, name) {
    var url = URL.createObjectURL(new Blob([bytes], { type: 'text/csv' }));
    urls.push(url);
    var a = $(id);
    a.href = url;
    a.download = name;
    a.hidden = false;
  }

  // A CSV as rows of cells, its separator the header's first one after its
  // first cell (the class file's convention: ',', ';' or a tab).
  function csvRows(text) {
    text = text.replace(/^\ufeff/, '');
    var first = /^(?:"[^"]*"|[^,;\t"\r\n]*)([,;\t])/.exec(text);
    var sep = first ? first[1] : ',';
    var rows = [], row = [], cell = '', quoted = false;
    for (var k = 0; k < text.length; k++) {
      var c = text[k];
      if (quoted) {
        if (c === '"' && text[k + 1] === '"') { cell += '"'; k++; } else if (c === '"') quoted = false;
        else cell += c;
      } else if (c === '"') quoted = true;
      else if (c === sep) { row.push(cell); cell = ''; } else if (c === '\n' || c === '\r') {
        if (c === '\r' && text[k + 1] === '\n') k++;
        row.push(cell);
        rows.push(row);
        row = [];
        cell = '';
      } else cell += c;
    }
    if (cell || row.length) rows.push(row.concat(cell));
    return rows;
  }

  // Rows added a few at a time, the page answering between them
  // (KtClass.inTurns): a table of hundreds built in one go holds the page
  // up.  each(item) adds one row; done() follows the last.  A newer table
  // (tableRun) stops an older.
  var tableRun = 0;
  function inSlices(items, each, done) {
    var run = tableRun;
    KtClass.inTurns(items, each, function () { return run === tableRun; }, done);
  }

  // The roster: the verdict words of its exercise columns and its notes in
  // the page's language (the kit's table for a reader); its download is the
  // CSV as check --roster writes it.
  function showRoster(csv, done) {
    var rows = csvRows(KtKitCall.text(csv));
    if (!rows.length) return done();
    var head = $('roster').tHead.insertRow(), body = $('roster').tBodies[0];
    var programs = rows[0].map(function (h) { return h === 'channel' || h === 'bend'; });
    rows[0].forEach(function (h) { KtClass.cell(head, h === 'notes' ? W.t('notesColumn') : h, 'col'); });
    $('roster').hidden = false;
    inSlices(rows.slice(1), function (cells) {
      var r = body.insertRow();
      cells.forEach(function (text, k) {
        // The last row, of files that belong to nobody, has no student.
        var shown = k === 0 ? text || W.t('rosterNobody') : programs[k] ? W.verdictName(text) : W.excerpt(text, 300);
        var c = KtClass.cell(r, shown, k === 0 ? 'row' : null);
        if (programs[k] && text) {
          c.className = 'verdict verdict-' + text;
          c.title = W.verdictMeaning(text);
        }
      });
    }, done);
  }

  // The verdicts as the table (and the roster's), a slice at a time;
  // done(the count's words) when the last row is in.
  function showVerdicts(verdicts, csv, roster, rosterShown, done) {
    clearTable();
    tableRun++;
    var body = $('verdicts').tBodies[0];
    $('verdicts').hidden = false;
    inSlices(verdicts, function (v) {
      var r = body.insertRow();
      r.className = 'verdict-' + v.verdict + (v.verdict === 'ok' ? '' : ' flagged');
      [v.report, v.student, v.program, v.verdict, v.details, v.sender].forEach(function (text, k) {
        var c = k === 0 ? document.createElement('th') : document.createElement('td');
        if (k === 0) c.scope = 'row';
        if (k === 3) {
          c.textContent = W.verdictName(text);
          c.title = W.verdictMeaning(text);
          c.setAttribute('data-verdict', text);
        } else {
          c.textContent = W.excerpt(text, k === 4 ? 300 : 120);
        }
        r.appendChild(c);
      });
    }, function () {
      download('verdicts-download', csv, 'verdicts.csv');
      var flagged = verdicts.filter(function (v) { return v.verdict !== 'ok'; }).length;
      var counted = W.t('checked', verdicts.length, verdicts.length - flagged, flagged);
      if (!roster) return done(counted);
      download('roster-download', roster, 'roster.csv');
      showRoster(rosterShown || roster, function () { done(counted); });
    });
  }

  function part(r, name) {
    return r.parts.filter(function (p) { return p.name === name; })[0];
  }

  // Checks every hand-in so far; note is said after the count.
  function check(note) {
    var shown = KtClass.current();
    $('clear-reports-button').hidden = reports.length === 0;
    if (!reports.length) return;
    if (!shown) {
      clearTable();
      say(W.t('needClass'), true);
      return;
    }
    KtClass.busy(W.t('checking', reports.length));
    // Why a hand-in could not be read: in English for the CSV, in the
    // page's language for the table.
    var handed = reports.map(function (h) {
      return h.unreadable ? { name: h.name, unreadable: h.unreadable, shown: W.shownReason(h.unreadable) } : h;
    });
    KtClass.kitCall('check', shown.bytes, handed).then(function (r) {
      if (KtClass.current() !== shown) return;  // a newer class checks them again
      if (!r.ok) {
        clearTable();
        say(W.t('checkRefused', W.excerpt(shown.name), W.excerpt(r.error)), true);
        return;
      }
      var verdicts = JSON.parse(KtKitCall.text(part(r, '#verdicts').bytes));
      var roster = part(r, 'roster.csv'), rosterShown = part(r, '#roster');
      var flagged = verdicts.some(function (v) { return v.verdict !== 'ok'; });
      showVerdicts(verdicts, part(r, 'verdicts.csv').bytes, roster && roster.bytes, rosterShown && rosterShown.bytes,
                   function (counted) {
        if (KtClass.current() === shown) say(counted + (note || ''), flagged);
      });
    }, function (e) {
      clearTable();
      say(W.t('checkFailed', W.excerpt(KtClass.why(e))), true);
    });
  }

  function sameBytes(a, b) {
    if (!a || !b || a.length !== b.length) return a === b;
    for (var k = 0; k < a.length; k++) if (a[k] !== b[k]) return false;
    return true;
  }

  // A batch: files ({ name, file }, the name with its path inside a folder
  // chosen or dropped, where there is one; or { name, unreadable } for a
  // folder that could not be read), read and the ZIP files among them
  // opened where the kit runs, so that a batch of hundreds never holds the
  // page up; each one new added.
  function take(files) {
    files = files.filter(function (f) { return !KtKitCall.leftBeside(f.name); });
    if (!files.length) return;
    say(W.t('reading', files.length));
    var readable = files.filter(function (f) { return !f.unreadable; });
    var read = readable.length ? KtClass.kitCall('readHandIns', readable, KtClass.MOST_BYTES + 1) : Promise.resolve({ parts: [] });
    read.then(function (r) {
      // In the order taken: as the folder's walk gave them, the folders
      // that could not be read among them.
      var byName = {};
      r.parts.forEach(function (h) { (byName[h.from] = byName[h.from] || []).push(h); });
      var batch = [];
      files.forEach(function (f) {
        if (f.unreadable) batch.push({ name: f.name, unreadable: f.unreadable });
        else {
          (byName[f.name] || []).forEach(function (h) {
            // Why one cannot be read, in English as the kit's CSV keeps it
            // (the worker names it by the text's key); the table says it in
            // the page's language (check).
            batch.push(h.why ? { name: h.name, unreadable: W.english.apply(null, h.why) } : { name: h.name, bytes: h.bytes });
          });
        }
      });
      var added = 0, again = 0;
      batch.forEach(function (h) {
        var known = reports.some(function (r) {
          return r.name === h.name && sameBytes(r.bytes, h.bytes) && r.unreadable === h.unreadable;
        });
        if (known) again++;
        else { reports.push(h); added++; }
      });
      check(W.t('added', added, again));
      if (added) KtClass.persist();
    }, function (e) {
      say(W.t('readFailed', W.excerpt(KtClass.why(e))), true);
    });
  }

  // The files of a drop that holds folders, walked as `class-kit check
  // FOLDER` walks them: each folder's entries in the order of their names,
  // its subfolders in turn, hidden files and a Mac's resource forks passed
  // by; each file named by its path from the folder dropped, whose first
  // part tells the sender as the command takes it.  A folder that cannot
  // be read is a hand-in of its own, unreadable (why).  entries: the
  // dropped items' FileSystemEntry (webkitGetAsEntry) in the order
  // dropped; resolves to [{ name, file } or { name, unreadable }].
  function walkDropped(entries) {
    var out = [];
    function pathOf(entry) { return entry.fullPath ? entry.fullPath.replace(/^\//, '') : entry.name; }
    function fileOf(entry) {
      var at = out.push(null) - 1;
      return new Promise(function (resolve) {
        entry.file(function (f) {
          out[at] = { name: pathOf(entry), file: f };
          resolve();
        }, function (e) {
          out[at] = { name: pathOf(entry), unreadable: W.english('fileUnread', KtClass.why(e)) };
          resolve();
        });
      });
    }
    // A folder's entries, read batch after batch until none is left.
    function entriesOf(folder) {
      var reader = folder.createReader(), all = [];
      return new Promise(function (resolve, reject) {
        (function more() {
          reader.readEntries(function (got) {
            if (!got.length) resolve(all);
            else { all = all.concat(Array.from(got)); more(); }
          }, reject);
        })();
      });
    }
    function walk(entry) {
      if (KtKitCall.leftBeside(entry.name)) return Promise.resolve();
      if (!entry.isDirectory) return fileOf(entry);
      return entriesOf(entry).then(function (list) {
        list.sort(function (a, b) { return a.name < b.name ? -1 : a.name > b.name ? 1 : 0; });
        // One after another, so that the order is the walk's.
        return list.reduce(function (done, e) { return done.then(function () { return walk(e); }); }, Promise.resolve());
      }, function (e) {
        out.push({ name: pathOf(entry), unreadable: W.english('folderUnread', KtClass.why(e)) });
      });
    }
    return entries.reduce(function (done, e) { return done.then(function () { return walk(e); }); }, Promise.resolve())
      .then(function () { return out.filter(function (x) { return x; }); });
  }

  // The files of a list chosen or dropped as { name, file }: a folder's with
  // their path in it, in the order of their paths.
  function named(list, folder) {
    var files = Array.from(list).map(function (f) { return { name: f.webkitRelativePath || f.name, file: f }; });
    if (folder) files.sort(function (a, b) { return a.name < b.name ? -1 : a.name > b.name ? 1 : 0; });
    return files;
  }

  function clearReports() {
    if (!reports.length) return;
    if (!window.confirm(W.t('clearReports', reports.length))) return;
    reports = [];
    clearTable();
    $('clear-reports-button').hidden = true;
    say(W.t('cleared'));
    KtClass.persist();
  }

  // The legend of the verdicts: each one's name on the page and meaning,
  // in the page's language.
  function showLegend() {
    $('verdict-legend').textContent = '';
    Object.keys(W.VERDICTS).forEach(function (word) {
      var dt = document.createElement('dt'), dd = document.createElement('dd');
      dt.textContent = W.verdictName(word);
      dd.textContent = W.verdictMeaning(word);
      $('verdict-legend').appendChild(dt);
      $('verdict-legend').appendChild(dd);
    });
  }
  showLegend();
  KtLanguage.onChange(showLegend);

  ['report-files', 'report-folder'].forEach(function (id) {
    $(id).addEventListener('change', function () {
      var files = named($(id).files, id === 'report-folder');
      if (files.length) take(files);
      $(id).value = '';
    });
  });
  KtClass.dropZone($('reports-drop'), function (files) { take(named(files)); }, function (entries) {
    walkDropped(entries).then(take);
  });
  $('clear-reports-button').addEventListener('click', clearReports);
  // Hand-ins of a class not kept (no passphrase given) live in this page
  // alone: leaving it asks first.
  window.addEventListener('beforeunload', function (e) {
    if (!reports.length || KtClass.locked()) return;
    e.preventDefault();
    e.returnValue = W.t('leaveWithReports');
  });
  KtClass.handIns(function () { return reports; }, function (kept) { reports = kept; });
  KtClass.onChange(function (shown) {
    if (!shown) {
      reports = [];
      clearTable();
      $('clear-reports-button').hidden = true;
      say(W.t('checkIdle'));
    } else {
      check();
    }
  });

  return { check: check, csvRows: csvRows, walkDropped: walkDropped, take: take };
})();
