// Every text the teacher's page itself writes, in one table: the verdicts'
// names and meanings, and the messages of the class and of the check, with
// %1, %2 ... for what a message names.  Each is the English msgid of the
// catalogues (po/*.po), said in the page's language (language.js); the
// kit's own details come in that language from the kit, and are shown
// beside them, cut to an excerpt.
'use strict';

var KtWords = (function () {
  // Marks a text for the catalogue; it is looked up where it is shown.
  function N_(text) { return text; }

  // The verdicts of the check, by the word the kit and its CSV write (the
  // same in every language): the name and the meaning the page shows.
  var VERDICTS = {
    'ok': [N_('matching'), N_('matching the key')],
    'name-differs': [N_('other name'), N_('the name written otherwise than in the class file')],
    'other-data': [N_('someone else\'s data'), N_('another student\'s data')],
    'data-differ': [N_('other data'), N_('the data differ from those given')],
    'results-differ': [N_('other results'), N_('the results differ from the key')],
    'incomplete': [N_('incomplete'), N_('the report is incomplete')],
    'ambiguous': [N_('ambiguous'), N_('data of several students; whose they are is unclear')],
    'unknown-student': [N_('unknown student'), N_('the name is not in the class file')],
    'not-a-report': [N_('not a report'), N_('this is no report of channel or bend')],
    'unreadable': [N_('unreadable'), N_('the file cannot be read')],
    'missing': [N_('missing'), N_('nothing handed in')]
  };

  // The values of the base row by program and column: the programs' own
  // labels (channel/inputs.h, bend/inputs.h, which the kit hands over) in
  // the page's language; the Polish translations are those labels as the
  // programs write them.  A column not here keeps the kit's label.
  var FIELDS = {
    'channel/Q': N_('Flow'),
    'channel/I': N_('Water-surface slope'),
    'channel/v1': N_('Mean velocity before regulation'),
    'channel/b01': N_('Bottom width before regulation'),
    'channel/H1': N_('Depth before regulation'),
    'channel/m': N_('Bank slope 1:m'),
    'channel/d1': N_('Sediment diameter before regulation'),
    'channel/Akl': N_('Parameter Akl'),
    'channel/ALFAr': N_('Reduction coefficient of the sediment discharge'),
    'channel/ALFAd': N_('Reduction coefficient of the sediment diameter'),
    'channel/m1': N_('Number of streams in the channel'),
    'channel/p': N_('Porosity'),
    'channel/Bp': N_('Assumed width'),
    'bend/rm': N_('Minimum radius'),
    'bend/l': N_('Bend length'),
    'bend/a': N_('Number of steps in part 1'),
    'bend/b': N_('Number of steps in part 2'),
    'bend/c': N_('Number of steps in part 3')
  };
  // The units with a word in them, by the kit's unit.
  var UNITS = { '‰ (promile)': N_('‰ (per mille)') };

  var TEXTS = {
    loading: N_('Loading…'),
    working: N_('Preparing the class and the key… (the page goes on working)'),
    checking: N_('Checking the reports: %1… (the page goes on working)'),
    ready: N_('Open a class file or make a class from the base data.'),
    kitFailed: N_('The class module could not be started: %1'),
    classRefused: N_('The class file %1 was not taken: %2'),
    classStill: N_(' (the class %1 is still shown)'),
    classTooLong: N_('The class file %1 was not taken: it is longer than 16 MB.'),
    classUnread: N_('The file %1 could not be read: %2'),
    keyFailed: N_('The key could not be prepared: %1'),
    classShown: N_('%1 %2: %3 students.'),
    someKeysFailed: N_(' Some keys cannot be computed (below).'),
    notStored: N_('The class could not be kept in the browser: its storage is full or blocked. ' +
                  'When the page is opened again, this class will not be there; download the class file.'),
    storedLocked: N_('The class is kept in this browser, locked by a passphrase (reports handed in: %1).'),
    lockAsk: N_('The class is not kept. To keep it, type a passphrase and press Enter: without ' +
                'the passphrase nobody at this browser will see it.'),
    lockedFrom: N_('locked class of %1'),
    noPassphrase: N_('Type the passphrase.'),
    locking: N_('Locking the class by the passphrase…'),
    opening: N_('Opening the class…'),
    opened: N_('Class opened.'),
    wrongPassphrase: N_('This passphrase does not open this class: nothing was opened.'),
    readyLocked: N_('Open a class file, make a class from the base data, or choose a kept class and ' +
                    'type its passphrase.'),
    fromFile: N_('Class from the file'),
    fromTitle: N_('Class'),
    fromStore: N_('Class from the browser\'s storage,'),
    fromVary: N_('Class from the base data (spread %1 %, draw %2),'),
    fromAdd: N_('Class with students added,'),
    addedNames: N_('New students (%1): %2; the others keep their data as before.'),
    sameData: N_('every student needs data of their own, and nothing tells these students\' reports apart:'),
    classLink: N_('Class file (%1)'),
    assignments: N_('The students\' exercises: the data to type and the key (the report and the drawing of each exercise)'),
    assignmentsMore: N_('The students\' exercises, continued: %1 to %2'),
    keyPage: N_('Key, page %1'),
    handout: N_('Handout: %1'),
    noKey: N_('no key'),
    report: N_('report'),
    drawing: N_('drawing'),
    drawingNone: N_('%1: the drawing of this report cannot be made (plot-report draws nothing of this report)'),
    rosterNobody: N_('(files of nobody)'),
    varyFailed: N_('The class could not be made: %1'),
    fixedLegend: N_('Values without the spread'),
    fixedHint: N_('A value ticked is the same for every student as in the base data; the others vary by the spread.'),
    badSpread: N_('The spread is a number of percent from 0 to less than 100, for example 20.'),
    noNames: N_('Type the students\' names, one a line.'),
    noNewNames: N_('Every name typed is in the class already; type the names of the new students.'),
    replaceClass: N_('The class shown (%1) will be replaced by the new one. Replace it?'),
    forgetClass: N_('Forget the class %1? Its file and key will be gone from this browser.'),
    forgotten: N_('Class forgotten: the browser holds no class any more.'),
    keptOld: N_('The class %1 is still shown.'),
    checkIdle: N_('The reports are checked against the class loaded.'),
    needClass: N_('First open or make a class: the reports are checked against it.'),
    checkRefused: N_('The class file %1 was not taken: %2'),
    checkFailed: N_('The reports could not be checked: %1'),
    reading: N_('Reading the files: %1…'),
    readFailed: N_('The files could not be read: %1'),
    checked: N_('Reports checked: %1; matching the key: %2; flagged: %3.'),
    added: N_(' New files: %1; checked before already, passed by: %2.'),
    clearReports: N_('Remove every report handed in and its verdict (%1)?'),
    cleared: N_('Reports handed in removed.'),
    leaveWithReports: N_('The verdicts of the reports handed in are not kept: closing the page removes them.'),
    defaultValue: N_('default'),
    studentGroup: N_('Student'),
    keyGroup: N_('key'),
    rowNumber: N_('#'),
    studentColumn: N_('student'),
    notesColumn: N_('notes'),
    zipUnread: N_('not a ZIP file that can be read: %1'),
    zipEntryUnread: N_('the ZIP entry cannot be read: %1'),
    zipTooMany: N_('more than %1 entries; those past the %1th are not read'),
    fileUnread: N_('cannot be read: %1'),
    folderUnread: N_('the folder cannot be read: %1')
  };

  // The most characters of a file's name or of a bad input a message or a
  // cell shows: a longer one is cut, with "…".
  var EXCERPT = 80;
  function excerpt(text, most) {
    text = String(text);
    most = most || EXCERPT;
    return text.length > most ? text.slice(0, most) + '…' : text;
  }

  // The text of key in the page's language, the values put into it.
  function t(key) {
    var args = Array.prototype.slice.call(arguments, 1);
    return KtLanguage.t.apply(null, [TEXTS[key]].concat(args));
  }

  // The text of key in English, as the kit writes it into its CSV (the same
  // in every language).
  function english(key) {
    var args = Array.prototype.slice.call(arguments, 1);
    return TEXTS[key].replace(/%([1-9])/g, function (all, n) { return String(args[n - 1]); });
  }

  // Why a hand-in could not be read, given in English (english()), in the
  // page's language; a text of none of these keys as it is.
  var REASONS = ['zipUnread', 'zipEntryUnread', 'zipTooMany', 'fileUnread', 'folderUnread'];
  function shownReason(text) {
    for (var k = 0; k < REASONS.length; k++) {
      var order = [];
      var pattern = TEXTS[REASONS[k]].replace(/[.*+?^${}()|[\]\\]/g, '\\$&').replace(/%([1-9])/g, function (all, n) {
        if (order.indexOf(n) >= 0) return '.*';
        order.push(n);
        return '(.*)';
      });
      var m = new RegExp('^' + pattern + '$').exec(text);
      if (!m) continue;
      var values = [];
      order.forEach(function (n, j) { values[n - 1] = m[j + 1]; });
      return t.apply(null, [REASONS[k]].concat(values));
    }
    return text;
  }

  function verdictName(word) { return VERDICTS[word] ? KtLanguage.t(VERDICTS[word][0]) : word; }
  function verdictMeaning(word) { return VERDICTS[word] ? KtLanguage.t(VERDICTS[word][1]) : ''; }

  function fieldLabel(f) {
    var msgid = FIELDS[f.program + '/' + f.column];
    return msgid ? KtLanguage.t(msgid) : f.label;
  }
  function fieldUnit(f) { return UNITS[f.unit] ? KtLanguage.t(UNITS[f.unit]) : f.unit; }

  return {
    t: t, english: english, shownReason: shownReason, excerpt: excerpt, verdictName: verdictName, verdictMeaning: verdictMeaning, VERDICTS: VERDICTS,
    fieldLabel: fieldLabel, fieldUnit: fieldUnit
  };
})();
if (typeof module !== 'undefined') module.exports = KtWords;
