// The messages of plot-report and class-kit in the user's language: every
// text they show a person (a message, a note on a report, the help, a
// heading of a drawing) is looked up by its English wording in the catalogue
// of the language (po/pl.po, po/en.po, made into kt-wol.mo).  A text with no
// entry is shown in English, as written.  channel and bend never use this:
// their screens and reports stay Polish and byte-exact.
//
// Only the words are translated.  Numbers keep the project's own
// locale-independent text, and nothing here touches LC_NUMERIC: the values
// are put into a translated pattern by fill().
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

// The name of the catalogues (kt-wol.mo) and their text domain.
inline constexpr const char* MESSAGES_DOMAIN = "kt-wol";

// Marks a text for the catalogue without looking it up where it stands (an
// entry of a table, looked up with tr() where it is shown).
#define N_(text) text

// Natively: takes the language of the messages from the environment
// (LC_ALL, LC_MESSAGES, LANG; LC_MESSAGES alone is set, never LC_NUMERIC) and
// the catalogues from the folder "locale" beside the executable when it is
// there (a run from the build tree), else from the installed ones; folder,
// when given, names the catalogues' folder instead (the tests' build tree).
// In the web edition the page hands the catalogue over instead
// (kt_set_catalogue).
void messages_start(const char* folder = nullptr);

// The text in the language of the messages; msgid itself where the
// catalogue has no entry.  The pointer stays valid for the whole run.
const char* tr(const char* msgid);

// The text in the catalogue of the named language ("pl", "en"), whatever the
// language of the messages: the words of a file made for readers of that
// language (the handouts in the class's language).  msgid itself where that
// catalogue has no entry or is not there.  Natively the catalogue is read
// from the folder messages_start finds; in the web edition it is the one the
// page handed over for that language (kt_set_language_catalogue), or the
// page's own when that is of this language.  The pointer stays valid for the
// whole run (in the web edition, until that language's catalogue is handed
// over again).
const char* tr_in(const char* language, const char* msgid);

// The pattern with %1, %2 ... replaced by the values in order (at most 9);
// "%%" is one percent sign.  A translation may reorder the values.
std::string fill(std::string_view pattern, std::initializer_list<std::string_view> values);

// A text said in two languages at once: in English, as the files keep it
// (the details column of check's CSV is the same in every language), and in
// the language of the messages, for the person reading the terminal or the
// page.
struct Said {
    std::string en, shown;
};

// A value said alike in every language: a number, a name, a line of a
// report.
inline Said as_is(std::string text) { return {text, text}; }

// The pattern (a msgid with %1, %2 ...) filled with the values, each in its
// language.
Said said(const char* msgid, std::initializer_list<Said> values = {});

// Texts said one after the other, separator between them (in both
// languages alike).
Said joined(const std::vector<Said>& parts, std::string_view separator);
