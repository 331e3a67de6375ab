// Every Polish text the teacher's page itself writes, in one table: the
// verdicts' names and meanings, and the messages of the class and of the
// check, with {0}, {1} ... for what a message names.  The kit's own details
// (English) are shown beside them, cut to an excerpt.
'use strict';

var KtWords = (function () {
  // The verdicts of the check, by the word the kit and its CSV write.
  var VERDICTS = {
    'ok': ['zgodny', 'zgodny z kluczem'],
    'name-differs': ['inne nazwisko', 'nazwisko wpisane inaczej niż w pliku klasy'],
    'other-data': ['cudze dane', 'dane innego studenta'],
    'data-differ': ['inne dane', 'dane różnią się od zadanych'],
    'results-differ': ['inne wyniki', 'wyniki różnią się od klucza'],
    'incomplete': ['niepełny', 'raport niepełny'],
    'ambiguous': ['niejasny', 'dane kilku studentów; nie wiadomo czyj'],
    'unknown-student': ['nieznany student', 'nazwiska nie ma w pliku klasy'],
    'not-a-report': ['to nie raport', 'to nie jest raport channel ani bend'],
    'unreadable': ['nieczytelny', 'pliku nie da się odczytać'],
    'missing': ['brak', 'nic nie oddano']
  };

  var TEXTS = {
    loading: 'Wczytywanie…',
    working: 'Przygotowywanie klasy i klucza… (strona działa dalej)',
    checking: 'Sprawdzanie raportów: {0}… (strona działa dalej)',
    ready: 'Otwórz plik klasy albo utwórz klasę z danych bazowych.',
    kitFailed: 'Moduł klasy nie dał się uruchomić: {0}',
    classRefused: 'Plik klasy {0} nie został przyjęty: {1}',
    classStill: ' (pokazana jest nadal klasa {0})',
    classTooLong: 'Plik klasy {0} nie został przyjęty: jest dłuższy niż 16 MB.',
    classUnread: 'Pliku {0} nie udało się przeczytać: {1}',
    keyFailed: 'Klucza nie udało się przygotować: {0}',
    classShown: '{0} {1}: liczba studentów {2}.',
    someKeysFailed: ' Niektórych kluczy nie da się obliczyć (poniżej).',
    notStored: 'Klasy nie udało się zapamiętać w przeglądarce: pamięć jest pełna albo zablokowana. ' +
               'Po ponownym otwarciu strony tej klasy nie będzie; pobierz plik klasy.',
    storedLocked: 'Klasa jest zapamiętana w tej przeglądarce, zamknięta hasłem (oddane raporty: {0}).',
    lockAsk: 'Klasa nie jest zapamiętana. Aby ją zapamiętać, wpisz hasło i naciśnij Enter: ' +
             'bez hasła nikt przy tej przeglądarce jej nie zobaczy.',
    lockedFrom: 'zamknięta klasa z {0}',
    noPassphrase: 'Wpisz hasło.',
    locking: 'Zamykanie klasy hasłem…',
    opening: 'Otwieranie klasy…',
    opened: 'Klasa otwarta.',
    wrongPassphrase: 'To hasło nie otwiera tej klasy: nic nie zostało otwarte.',
    readyLocked: 'Otwórz plik klasy, utwórz klasę z danych bazowych albo wybierz zapamiętaną klasę i wpisz jej hasło.',
    fromFile: 'Klasa z pliku',
    fromTitle: 'Klasa',
    fromStore: 'Klasa z pamięci przeglądarki,',
    fromVary: 'Klasa z danych bazowych (rozrzut {0} %, losowanie {1}),',
    fromAdd: 'Klasa uzupełniona,',
    addedNames: 'Nowi studenci ({0}): {1}; pozostali mają swoje dane jak przedtem.',
    sameData: 'każdy student potrzebuje własnych danych, a raportów tych studentów nic nie odróżnia:',
    classLink: 'Plik klasy ({0})',
    assignments: 'Zadania studentów: dane do wpisania i klucz (raport i rysunek każdego zadania)',
    assignmentsMore: 'Zadania studentów, ciąg dalszy: od {0}. do {1}.',
    keyPage: 'Klucz, strona {0}',
    handout: 'Kartka: {0}',
    noKey: 'brak klucza',
    report: 'raport',
    drawing: 'rysunek',
    drawingNone: '{0}: rysunku tego raportu nie da się narysować (plot-report draws nothing of this report)',
    rosterNobody: '(pliki niczyje)',
    varyFailed: 'Klasy nie udało się utworzyć: {0}',
    fixedLegend: 'Wartości bez rozrzutu',
    fixedHint: 'Zaznaczona wartość jest u każdego studenta taka sama jak w danych bazowych; pozostałe zmieniają się o rozrzut.',
    badSpread: 'Rozrzut to liczba procent od 0 do mniej niż 100, na przykład 20.',
    noNames: 'Wpisz nazwiska studentów, jedno w wierszu.',
    noNewNames: 'Wszystkie wpisane nazwiska są już w klasie; wpisz nazwiska nowych studentów.',
    replaceClass: 'Pokazana klasa ({0}) zostanie zastąpiona nową. Zastąpić ją?',
    forgetClass: 'Zapomnieć klasę {0}? Jej plik i klucz znikną z tej przeglądarki.',
    forgotten: 'Klasa zapomniana: w przeglądarce nie ma już żadnej klasy.',
    keptOld: 'Pokazana jest nadal klasa {0}.',
    checkIdle: 'Raporty są sprawdzane względem wczytanej klasy.',
    needClass: 'Najpierw otwórz albo utwórz klasę: raporty sprawdza się względem niej.',
    checkRefused: 'Plik klasy {0} nie został przyjęty: {1}',
    checkFailed: 'Raportów nie udało się sprawdzić: {0}',
    reading: 'Czytanie plików: {0}…',
    readFailed: 'Plików nie udało się przeczytać: {0}',
    checked: 'Sprawdzone raporty: {0}; zgodne z kluczem: {1}; oznaczone: {2}.',
    added: ' Nowe pliki: {0}; już sprawdzone wcześniej, pominięte: {1}.',
    clearReports: 'Usunąć wszystkie oddane raporty i ich werdykty ({0})?',
    cleared: 'Oddane raporty usunięte.',
    leaveWithReports: 'Werdykty oddanych raportów nie są zapamiętane: zamknięcie strony je usunie.'
  };

  // The most characters of a file's name or of a bad input a message or a
  // cell shows: a longer one is cut, with "…".
  var EXCERPT = 80;
  function excerpt(text, most) {
    text = String(text);
    most = most || EXCERPT;
    return text.length > most ? text.slice(0, most) + '…' : text;
  }

  function t(key) {
    var args = Array.prototype.slice.call(arguments, 1);
    return TEXTS[key].replace(/\{(\d)\}/g, function (m, k) { return String(args[+k]); });
  }

  function verdictName(word) { return VERDICTS[word] ? VERDICTS[word][0] : word; }
  function verdictMeaning(word) { return VERDICTS[word] ? VERDICTS[word][1] : ''; }

  return { t: t, excerpt: excerpt, verdictName: verdictName, verdictMeaning: verdictMeaning, VERDICTS: VERDICTS };
})();
if (typeof module !== 'undefined') module.exports = KtWords;
