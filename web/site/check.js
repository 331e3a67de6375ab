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

  // The entries of one ZIP file read, as the command reads them: the rest
  // is named as not read.
  var MOST_ZIP_ENTRIES = 10000;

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

  function addCell(row, text, header) {
    var c = document.createElement(header ? 'th' : 'td');
    if (header) c.scope = header;
    c.textContent = text;
    row.appendChild(c);
    return c;
  }

  // The roster: the verdict words of its exercise columns in Polish, the
  // notes as the kit writes them.
  function showRoster(csv) {
    var rows = csvRows(KtKitCall.text(csv));
    if (!rows.length) return;
    var head = $('roster').tHead.insertRow(), body = $('roster').tBodies[0];
    var programs = rows[0].map(function (h) { return h === 'channel' || h === 'bend'; });
    rows[0].forEach(function (h) { addCell(head, h === 'notes' ? W.t('notesColumn') : h, 'col'); });
    rows.slice(1).forEach(function (cells) {
      var r = body.insertRow();
      cells.forEach(function (text, k) {
        // The last row, of files that belong to nobody, has no student.
        var shown = k === 0 ? text || W.t('rosterNobody') : programs[k] ? W.verdictName(text) : W.excerpt(text, 300);
        var c = addCell(r, shown, k === 0 ? 'row' : null);
        if (programs[k] && text) {
          c.className = 'verdict verdict-' + text;
          c.title = W.verdictMeaning(text);
        }
      });
    });
    $('roster').hidden = false;
  }

  function showVerdicts(verdicts, csv, roster) {
    clearTable();
    var body = $('verdicts').tBodies[0];
    verdicts.forEach(function (v) {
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
    });
    $('verdicts').hidden = false;
    download('verdicts-download', csv, 'verdicts.csv');
    if (roster) {
      download('roster-download', roster, 'roster.csv');
      showRoster(roster);
    }
    var flagged = verdicts.filter(function (v) { return v.verdict !== 'ok'; }).length;
    return W.t('checked', verdicts.length, verdicts.length - flagged, flagged);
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
    KtClass.kitCall('check', shown.bytes, reports).then(function (r) {
      if (KtClass.current() !== shown) return;  // a newer class checks them again
      if (!r.ok) {
        clearTable();
        say(W.t('checkRefused', W.excerpt(shown.name), W.excerpt(r.error)), true);
        return;
      }
      var verdicts = JSON.parse(KtKitCall.text(part(r, '#verdicts').bytes));
      var roster = part(r, 'roster.csv');
      var counted = showVerdicts(verdicts, part(r, 'verdicts.csv').bytes, roster && roster.bytes);
      var flagged = verdicts.some(function (v) { return v.verdict !== 'ok'; });
      say(counted + (note || ''), flagged);
    }, function (e) {
      clearTable();
      say(W.t('checkFailed', W.excerpt(KtClass.why(e))), true);
    });
  }

  // What a platform or a desktop leaves beside the hand-ins, as the command
  // passes them by: hidden files and a Mac's resource forks.
  function leftBeside(path) {
    return path.split('/').some(function (p) { return p[0] === '.' || p === '__MACOSX'; });
  }

  // The entries of a ZIP file as hand-ins named "<zip>/<entry>", each
  // inflated to at most the report limit and one byte more (an entry said
  // to be longer is taken as that many bytes, which the kit refuses as no
  // report, never inflated).
  function zipEntries(name, bytes) {
    var most = KtClass.MOST_BYTES + 1;
    var out = [], seen = 0, over = false;
    try {
      var files = fflate.unzipSync(bytes, {
        filter: function (f) {
          if (++seen > MOST_ZIP_ENTRIES) { over = true; return false; }
          if (!f.name || /\/$/.test(f.name) || leftBeside(f.name)) return false;
          if (f.originalSize >= most) {
            out.push({ name: name + '/' + f.name, bytes: new Uint8Array(most), order: out.length });
            return false;
          }
          out.push({ name: name + '/' + f.name, order: out.length });
          return true;
        }
      });
      out.forEach(function (e) {
        var entry = e.name.slice(name.length + 1);
        if (!e.bytes) e.bytes = files[entry] || new Uint8Array(0);
      });
    } catch (e) {
      // A whole ZIP file that cannot be read, or one entry of it that
      // cannot be inflated: named as the command names it.
      if (!out.length) return [{ name: name, unreadable: W.t('zipUnread', e.message || e) }];
      out.forEach(function (x) {
        if (!x.bytes) x.unreadable = W.t('zipEntryUnread', e.message || e);
      });
    }
    if (over) {
      out.push({ name: name, unreadable: W.t('zipTooMany', MOST_ZIP_ENTRIES, MOST_ZIP_ENTRIES) });
    }
    return out.map(function (e) { return e.unreadable ? { name: e.name, unreadable: e.unreadable } : { name: e.name, bytes: e.bytes }; });
  }

  function sameBytes(a, b) {
    if (!a || !b || a.length !== b.length) return a === b;
    for (var k = 0; k < a.length; k++) if (a[k] !== b[k]) return false;
    return true;
  }

  // A batch: files (with their path inside a folder chosen, where there is
  // one), the ZIP files among them opened; each one new added.
  function take(files) {
    files = files.filter(function (f) { return !leftBeside(f.webkitRelativePath || f.name); });
    if (!files.length) return;
    say(W.t('reading', files.length));
    Promise.all(files.map(function (f) {
      var name = f.webkitRelativePath || f.name;
      return KtClass.readFile(f).then(function (bytes) {
        return /\.zip$/i.test(name) ? zipEntries(name, bytes) : [{ name: name, bytes: bytes }];
      }, function (e) {
        return [{ name: name, unreadable: W.t('fileUnread', KtClass.why(e)) }];
      });
    })).then(function (batches) {
      var added = 0, again = 0;
      batches.forEach(function (batch) {
        batch.forEach(function (h) {
          var known = reports.some(function (r) {
            return r.name === h.name && sameBytes(r.bytes, h.bytes) && r.unreadable === h.unreadable;
          });
          if (known) again++;
          else { reports.push(h); added++; }
        });
      });
      check(W.t('added', added, again));
      if (added) KtClass.persist();
    }, function (e) {
      say(W.t('readFailed', W.excerpt(KtClass.why(e))), true);
    });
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
      var files = Array.from($(id).files);
      if (id === 'report-folder') {
        files.sort(function (a, b) { return a.webkitRelativePath < b.webkitRelativePath ? -1 : 1; });
      }
      if (files.length) take(files);
      $(id).value = '';
    });
  });
  KtClass.dropZone($('reports-drop'), take);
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

  return { check: check, csvRows: csvRows };
})();
