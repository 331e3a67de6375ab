// The check that a page speaks English, shared by the tests of both pages
// (language.test.js, teacher_language.test.js): every text a reader meets
// (the visible text, the title, the names and descriptions of elements)
// outside the parts given, with no Polish letter and none of the pages'
// Polish words that have none.
'use strict';
const assert = require('node:assert/strict');

const POLISH_LETTERS = /[ąćęłńóśźżĄĆĘŁŃÓŚŹŻ]/;
// Polish words of the pages without a Polish letter, which the letters
// alone would miss: the students' page's, then the teacher's.
const POLISH_WORDS = new RegExp('\\b(' + [
  'Raport', 'Pobierz', 'Rysunek', 'Zapisane', 'Wybierz', 'albo', 'koryto', 'Nazwa', 'Rozmiar', 'Jeszcze',
  'Terminal ma', 'Dla', 'Ekran', 'Klawisze', 'Program \\w+ dziala',
  'Klasa', 'klasy', 'klucz', 'Klucz', 'Kartki', 'Kartka', 'Drukuj', 'Wczytywanie', 'Sprawdzanie', 'werdykt',
  'Werdykty', 'nadawca', 'plik', 'Plik', 'Nazwiska', 'Rozrzut', 'Numer losowania', 'dane', 'Dane', 'zgodny',
  'inne', 'cudze', 'brak', 'raport', 'rysunek', 'uwagi', 'Lp', 'Parametr', 'Dodaj', 'niepełny', 'nieznany',
  'nieczytelny', 'niejasny', 'Zapamiętaj', 'promile', 'domyślna'
].join('|') + ')\\b');

// The texts of the page outside the elements that skip matches (a CSS
// selector): hidden ones are not met.
function pageWords(page, skip) {
  return page.evaluate((skipped) => {
    const left = (el) => skipped && el.closest(skipped);
    const words = [document.title];
    const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
    for (let n = walker.nextNode(); n; n = walker.nextNode()) {
      const el = n.parentElement;
      if (left(el) || el.closest('script, style, [hidden]')) continue;
      if (n.textContent.trim()) words.push(n.textContent.trim());
    }
    for (const el of document.querySelectorAll('[aria-label], [alt], [title], [placeholder]')) {
      if (left(el) && el.tagName !== 'TEXTAREA') continue;
      for (const a of ['aria-label', 'alt', 'title', 'placeholder']) if (el.getAttribute(a)) words.push(el.getAttribute(a));
    }
    return words;
  }, skip || '');
}

function isPolish(text) {
  return POLISH_LETTERS.test(text) || POLISH_WORDS.test(text);
}

function assertEnglish(words, what) {
  assert.deepEqual(words.filter(isPolish), [], 'no Polish ' + (what || 'on the page'));
}

module.exports = { POLISH_LETTERS, POLISH_WORDS, pageWords, isPolish, assertEnglish };
