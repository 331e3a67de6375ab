// The class file: a spreadsheet's CSV of the students and their data, read
// and checked as the programs would take each value, and written back.
#include <cstdint>
#include <iterator>
#include <map>
#include <string>

#include "kit/csv.h"
#include "kit/exercise.h"
#include "runtime/cp852.h"
#include "runtime/number_parse.h"

namespace {

// One record of the CSV with the line it starts on.
struct CsvRecord {
    int line = 0;
    std::vector<std::string> cells;
    std::size_t count = 0;  // the cells of the record, kept or not
};

// The text of a CSV read record by record.
struct CsvReader {
    std::string_view text;
    char separator = ',';
    // The offset of the next unread byte in text. next_record moves it past each record together
    // with its line end, so it equals text.size() once everything is read.
    std::size_t i = 0;
    // The line, from 1, that offset i stands on. Line ends inside quoted cells count too, so
    // messages agree with the line numbers of a text editor.
    int line = 1;
};

// The separator of a file: of comma, semicolon and tab the one its header
// line holds most of outside quotes (a tab, then a semicolon, where as many);
// a comma when it holds none.
char header_separator(std::string_view text) {
    std::size_t comma = 0, semicolon = 0, tab = 0;
    // Every quote flips the state, so a doubled "" inside a quoted cell flips it twice and changes
    // nothing. Separators and line ends between quotes are passed over.
    bool quoted = false;
    for (char c : text) {
        if (c == '"') quoted = !quoted;
        if (quoted) continue;
        // Only the first line end outside quotes stops the count; commas in the data rows, such as
        // decimal commas, have no say in the choice.
        if (c == '\r' || c == '\n') break;
        comma += c == ',';
        semicolon += c == ';';
        tab += c == '\t';
    }
    // The order of the tests settles ties. For "student;rm;l,x" there are two semicolons and one
    // comma, giving a semicolon; for "a;b,c", one of each, it is a semicolon again. The tests
    // above zero keep a header with a single column on the comma.
    if (tab > 0 && tab >= semicolon && tab >= comma) return '\t';
    if (semicolon > 0 && semicolon >= comma) return ';';
    return ',';
}

// The next record by RFC 4180: cells between separators, records between
// CR LF (a lone LF or CR too), a quoted cell may hold the separator, line
// ends and "" for a quote.  Of its cells the first `most` are kept and the
// rest only counted, so that a hostile line costs no more than its bytes.
bool next_record(CsvReader& r, CsvRecord& rec, std::size_t most, std::string& error) {
    // The caller must test that r.i is still inside the text before each call: at the end this
    // would return true with one empty cell. An empty line likewise gives a record with count 1,
    // not 0. On false, error is set and the reader stands in the middle of the record.
    std::string_view text = r.text;
    // A reference, so that each step below moves the reader itself.
    std::size_t& i = r.i;
    rec.line = r.line;
    rec.cells.clear();
    rec.count = 0;
    std::string cell;
    auto is_end = [&](char c) { return c == r.separator || c == '\r' || c == '\n'; };
    for (;;) {
        // Decided anew for each cell. A cell past the limit is parsed just as strictly, but its
        // bytes are not stored; rec.count then exceeds rec.cells.size(), which is how callers
        // notice a record that is too wide.
        bool keep = rec.count < most;
        // A quote opens a quoted cell only as the cell's first byte. In ab"c it is an ordinary
        // character, taken over by the plain scan below.
        if (i < text.size() && text[i] == '"') {
            // Kept apart because r.line moves on with each line end inside the cell. An unclosed
            // quote swallows the rest of the file, and the line where it opened is the useful one
            // to report.
            int opened = r.line;
            ++i;
            for (;;) {
                if (i >= text.size()) {
                    error =
                        fill(tr("line %1: a quoted cell is not closed"), {std::to_string(opened)});
                    return false;
                }
                char c = text[i++];
                if (c == '"') {
                    // Two quotes in a row stand for one: "a""b" gives a"b. A single quote ends the
                    // cell, and i is then just behind it.
                    if (i < text.size() && text[i] == '"') {
                        if (keep) cell += '"';
                        ++i;
                        continue;
                    }
                    break;
                }
                // CR LF is to count as one line: the CR is skipped here when an LF follows, and
                // the LF counts on the next round. The bytes themselves stay in the cell
                // unchanged.
                if (c == '\n' || (c == '\r' && !(i < text.size() && text[i] == '\n'))) ++r.line;
                if (keep) cell += c;
            }
            // Behind the closing quote: a separator, a line end or the end.
            if (i < text.size() && !is_end(text[i])) {
                error = fill(tr("line %1: text after a quoted cell"), {std::to_string(r.line)});
                return false;
            }
        }
        // The plain scan. After a quoted cell, i already stands on a separator, a line end or the
        // end of the text, so this adds nothing to the cell.
        std::size_t from = i;
        while (i < text.size() && !is_end(text[i])) ++i;
        if (keep) {
            cell.append(text.substr(from, i - from));
            rec.cells.push_back(std::move(cell));
        }
        // The cell was moved from when it was kept, which leaves its content unspecified; clearing
        // makes it usable for the next cell.
        cell.clear();
        ++rec.count;
        // A separator means another cell follows even when nothing stands behind it, so "a," is
        // two cells, the second one empty.
        if (i < text.size() && text[i] == r.separator) {
            ++i;
            continue;
        }
        break;
    }
    // The line end: CR LF, or a lone LF or CR.
    if (i < text.size() && text[i] == '\r') ++i;
    if (i < text.size() && text[i] == '\n') ++i;
    // Counted also for a last record without a line end; by then nothing is left to read.
    ++r.line;
    return true;
}

// Strips only spaces and tabs at the ends. A no-break space stays, unlike in handout_name.
std::string trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return std::string(s);
}

// Stricter than decoding alone. Each continuation byte is checked for its 10xxxxxx form before it
// goes to utf8_continue, and a sequence cut off by the end of the text is refused.
bool valid_utf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        unsigned char b = static_cast<unsigned char>(s[i]);
        Utf8Char c;
        if (b < 0x80) {
            ++i;
            continue;
        }
        if (!utf8_begin(c, b)) return false;
        ++i;
        bool done = false;
        while (!done) {
            if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return false;
            done = utf8_continue(c, static_cast<unsigned char>(s[i++]));
        }
        // The bytes had the right form, but the value may still be forbidden: a longer sequence
        // than the character needs (below min_cp), a value above U+10FFFF, or a surrogate half.
        if (c.cp < c.min_cp || c.cp > 0x10FFFF || (c.cp >= 0xD800 && c.cp <= 0xDFFF)) return false;
    }
    return true;
}

std::string quoted(std::string_view s) { return "\"" + excerpt(s) + "\""; }

// The columns of the header: -1 where absent.
struct Columns {
    // An index from 0 into the cells of a record, while messages count columns from 1.
    int student = -1;
    // The two arrays have no initial value here; read_class sets them to -1 before it looks at the
    // header.
    int channel[CHANNEL_INPUTS];
    int bend[BEND_INPUTS];
};

// The entry whole of the input tables decides whether check_word asks for a whole number or a real
// one. k must be a valid index into the table chosen.
bool integer_column(bool channel, int k) {
    return channel ? CHANNEL_INPUT[k].whole != nullptr : BEND_INPUT[k].whole != nullptr;
}

// A word of the data as the program reads it: one number in its syntax.
// shown is the word as the file has it (a decimal comma read as a point).
bool check_word(const std::string& shown, const std::string& word, bool integer, int line,
                std::string_view column, bool comma_read, std::string& error) {
    // Only the syntax is judged and the parsed value is dropped; callers get it later from the
    // word through word_value. Callers skip empty words, since whether a cell may be empty is a
    // question for read_class.
    bool ok;
    if (integer) {
        std::int32_t v;
        ok = parse_integer(word, &v);
    } else {
        double v;
        ok = parse_real(word, &v);
    }
    if (ok) return true;
    error = fill(integer ? tr("line %1, column %2: %3 is no whole number in the programs' syntax")
                         : tr("line %1, column %2: %3 is no number in the programs' syntax"),
                 {std::to_string(line), column, quoted(shown)});
    // The hints wrap the message built so far as their %1. This one is only for files whose
    // separator is a comma, where number_word leaves a comma in a number as it is.
    if (!comma_read && shown.find(',') != std::string::npos)
        error = fill(tr("%1 (a decimal point, not a comma: 1.5)"), {error});
    if (integer) error = fill(tr("%1 (a whole number such as 5)"), {error});
    return false;
}

// A number as the file writes it, in the programs' syntax: in a file of
// semicolons or tabs one comma between digits, and no point, is a decimal
// comma.  Only the plain numbers a spreadsheet writes tell the convention.
std::string number_word(const std::string& shown, bool comma_read, bool& seen_comma,
                        bool& seen_point) {
    std::size_t comma = shown.find(',');
    bool point = shown.find('.') != std::string::npos;
    // Noted whatever the separator is, but read_class uses it only when the file may have decimal
    // commas. The two flags are only ever set, so they gather evidence over the whole file.
    if (point && plain_number(shown)) seen_point = true;
    // Anything but exactly one comma and no point comes back as typed: "1,2,3" and "1.234,5" are
    // not guessed at and go on to check_word unchanged.
    if (!comma_read || comma == std::string::npos ||
        shown.find(',', comma + 1) != std::string::npos || point)
        return shown;
    // For "12,5" the comma is at index 2 and the word becomes "12.5". The change is made on a copy
    // and tried with plain_number; if that refuses it, the text as typed is returned and no comma
    // is noted as seen.
    std::string word = shown;
    word[comma] = '.';
    if (!plain_number(word)) return shown;
    seen_comma = true;
    return word;
}

// A name as the handout shows it: no space before or after, each run of
// spaces (the no-break space of a spreadsheet among them) one space.
std::string handout_name(std::string_view cell) {
    std::string out;
    // A space is only remembered here and written before the next other character. Spaces at the
    // start set no gap because out is still empty, and spaces at the end are never written: "  Ann
    // Lee " gives "Ann Lee".
    bool gap = false;
    for (std::size_t k = 0; k < cell.size(); ++k) {
        bool space = cell[k] == ' ';
        // The no-break space is two bytes in UTF-8. The extra step skips its second byte, which
        // would otherwise be copied alone and make the name invalid UTF-8.
        if (cell.substr(k).starts_with("\xC2\xA0")) {
            space = true;
            ++k;
        }
        if (space) {
            gap = !out.empty();
            continue;
        }
        if (gap) out += ' ';
        gap = false;
        out += cell[k];
    }
    return out;
}

// A text cell as the kit wrote it: the apostrophe that keeps a spreadsheet
// from taking it for a formula is not part of the text.
std::string text_cell(std::string cell) {
    // The apostrophe goes only before a character that could start a formula: '=x becomes =x,
    // while 's and a lone apostrophe stay as they are.
    if (cell.size() >= 2 && cell[0] == '\'' &&
        std::string_view("=+-@\t\r").find(cell[1]) != std::string_view::npos)
        cell.erase(0, 1);
    return cell;
}

// Folds A to Z only and leaves the bytes of longer UTF-8 characters alone, so the result does not
// depend on a locale.
char folded(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool same_folded(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t k = 0; k < a.size(); ++k)
        if (folded(a[k]) != folded(b[k])) return false;
    return true;
}

// A header cell without spaces, underscores, dashes and points, as what it
// was meant to name: "A_kl" as Akl, "b 01" as b01 (a long cell means none).
bool compact_names(std::string_view cell, std::string_view column) {
    // The limit depends on the column: for Akl, three characters, a cell of up to 2 * 3 + 4 = 10
    // bytes is looked at. A long title that merely boils down to the same letters is left to be a
    // column of the user's own.
    if (cell.size() > 2 * column.size() + 4) return false;
    std::string kept;
    for (char c : cell)
        if (c != ' ' && c != '_' && c != '-' && c != '.') kept += c;
    return same_folded(kept, column);
}

}  // namespace

// Checks the name as UTF-8 and puts into kept the bytes of code page 852 the program would hold,
// at most STUDENT_NAME_MAX of them. On false, why holds the reason; kept may have been changed by
// then, so use it only after true.
bool student_name(const std::string& name, std::string& kept, std::string& why) {
    for (char c : name)
        if (static_cast<unsigned char>(c) < 32 || c == 127)
            return why = tr("a control character, which no one types in a name"), false;
    if (!valid_utf8(name)) return why = tr("not UTF-8 text"), false;
    if (trimmed(name).empty()) return why = tr("no name"), false;
    char buf[STUDENT_NAME_MAX];
    // The conversion comes after the UTF-8 check, so it is given well-formed text. buf has no
    // closing zero; the returned length alone says how much of it is filled.
    kept.assign(buf, static_cast<std::size_t>(typed_cp852(name, buf, STUDENT_NAME_MAX)));
    // The name was not blank, but what is left of it in code page 852 can be. Without this test
    // two such names would both be kept as blank.
    if (trimmed(kept).empty())
        return why = fill(tr("%1 has no character of code page 852, which the program keeps"),
                          {quoted(name)}),
               false;
    return true;
}

// Tries the real syntax first and the integer syntax only when that fails. An empty or unreadable
// word gives 0, which cannot be told from a written 0, so the word should have passed check_word
// before.
double word_value(const std::string& word) {
    double v = 0;
    std::int32_t w = 0;
    if (parse_real(word, &v)) return v;
    if (parse_integer(word, &w)) return w;
    return 0;
}

std::string utf8_of_cp852(std::string_view text) {
    std::string out;
    // The loop variable is unsigned so that bytes from 128 up are not negative in the comparison
    // or the conversion. Control bytes become one visible character each, a tab a space and the
    // others a question mark, so the result stays on one line.
    for (unsigned char b : text) {
        char u[4];
        if (b < 32 || b == 127) {
            out += static_cast<char>(b == '\t' ? ' ' : '?');
            continue;
        }
        out.append(u, static_cast<std::size_t>(cp852_to_utf8(b, u)));
    }
    return out;
}

namespace {
// The letters of code page 852 without their marks, for file names.
struct Plain {
    char32_t cp;
    const char* ascii;
};
// Capital and small letters are both listed and both give small ASCII letters, because ascii_name
// does no lowering of its own for them. A letter missing here acts as a gap in the file name.
constexpr Plain PLAIN_LETTERS[] = {
    {0xC1, "a"},  {0xC2, "a"},  {0xC4, "a"},  {0xC7, "c"},  {0xC9, "e"},  {0xCB, "e"},
    {0xCD, "i"},  {0xCE, "i"},  {0xD3, "o"},  {0xD4, "o"},  {0xD6, "o"},  {0xDA, "u"},
    {0xDC, "u"},  {0xDD, "y"},  {0xDF, "ss"}, {0xE1, "a"},  {0xE2, "a"},  {0xE4, "a"},
    {0xE7, "c"},  {0xE9, "e"},  {0xEB, "e"},  {0xED, "i"},  {0xEE, "i"},  {0xF3, "o"},
    {0xF4, "o"},  {0xF6, "o"},  {0xFA, "u"},  {0xFC, "u"},  {0xFD, "y"},  {0x102, "a"},
    {0x103, "a"}, {0x104, "a"}, {0x105, "a"}, {0x106, "c"}, {0x107, "c"}, {0x10C, "c"},
    {0x10D, "c"}, {0x10E, "d"}, {0x10F, "d"}, {0x110, "d"}, {0x111, "d"}, {0x118, "e"},
    {0x119, "e"}, {0x11A, "e"}, {0x11B, "e"}, {0x139, "l"}, {0x13A, "l"}, {0x13D, "l"},
    {0x13E, "l"}, {0x141, "l"}, {0x142, "l"}, {0x143, "n"}, {0x144, "n"}, {0x147, "n"},
    {0x148, "n"}, {0x150, "o"}, {0x151, "o"}, {0x154, "r"}, {0x155, "r"}, {0x158, "r"},
    {0x159, "r"}, {0x15A, "s"}, {0x15B, "s"}, {0x15E, "s"}, {0x15F, "s"}, {0x160, "s"},
    {0x161, "s"}, {0x162, "t"}, {0x163, "t"}, {0x164, "t"}, {0x165, "t"}, {0x16E, "u"},
    {0x16F, "u"}, {0x170, "u"}, {0x171, "u"}, {0x179, "z"}, {0x17A, "z"}, {0x17B, "z"},
    {0x17C, "z"}, {0x17D, "z"}, {0x17E, "z"}};
}  // namespace

// Gives a name of a to z, 0 to 9 and single dashes. Łukasz O'Neil becomes lukasz-o-neil: the
// letter with its stroke comes from the table, and the space and the apostrophe each turn into a
// dash. Different names can give the same result, which is why report_stem puts the row number in
// front.
std::string ascii_name(const Student& s) {
    // The whole name in code page 852, not only the part the program keeps.
    std::string whole(s.name.size(), '\0');
    // One byte per character is enough in code page 852, and UTF-8 needs at least one, so the size
    // of the name is always room enough. The string is then cut to the length really written.
    whole.resize(static_cast<std::size_t>(
        typed_cp852(s.name, whole.data(), static_cast<int>(whole.size()))));
    std::string out;
    bool gap = false;
    for (unsigned char b : whole) {
        std::string piece;
        if ((b >= 'a' && b <= 'z') || (b >= '0' && b <= '9'))
            piece = static_cast<char>(b);
        else if (b >= 'A' && b <= 'Z')
            piece = static_cast<char>(b - 'A' + 'a');
        else if (b >= 128) {
            char32_t cp = cp852_to_unicode(b);
            char32_t lower = cp;
            for (const Plain& p : PLAIN_LETTERS)
                if (p.cp == lower) piece = p.ascii;
        }
        // Characters without a plain form only mark a gap, written as one dash before the next
        // piece. A run of them gives one dash, and none appears at the start or the end.
        if (piece.empty()) {
            gap = !out.empty();
            continue;
        }
        if (gap) out += '-';
        gap = false;
        out += piece;
    }
    // A name as long as a file name may be stays readable in a listing.
    if (out.size() > 40) out.resize(40);
    while (!out.empty() && out.back() == '-') out.pop_back();
    // A name with no usable letter or digit at all still needs a stem that is not empty.
    return out.empty() ? "student" : out;
}

// The row number is padded with zeros to the width of the row count, at least two digits, so that
// files sort in class order: row 7 of 30 gives 07, row 7 of 120 gives 007.
std::string report_stem(const Student& s, std::size_t rows, const char* program) {
    std::string number = std::to_string(s.row);
    std::size_t digits = std::max<std::size_t>(2, std::to_string(rows).size());
    if (number.size() < digits) number.insert(0, digits - number.size(), '0');
    return number + "-" + ascii_name(s) + "-" + program;
}

std::string csv_cell(std::string_view text) {
    // Besides the characters that would break the record, a space at either end calls for quotes,
    // as some readers would drop it. The test for empty text must come before front() and back(),
    // which need at least one character.
    bool quote = text.find_first_of(",\"\r\n") != std::string_view::npos ||
                 (!text.empty() && (text.front() == ' ' || text.back() == ' '));
    if (!quote) return std::string(text);
    std::string out = "\"";
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

// Reads the header, maps its columns, then checks row after row and stops at the first error. out
// is reset at the start and filled on the way, so after false it may hold some students and must
// not be used. need_student asks for the student column, a valid name in each row and no two names
// the program would keep as one.
bool read_class(std::string_view csv, ClassList& out, std::string& error, bool need_student) {
    out = ClassList{};
    // The reader holds only a view into this string, so it must stay unchanged and alive until the
    // last record is read.
    std::string text;
    bool bom = false;
    if (!spreadsheet_text(csv, text, bom, error)) return false;
    CsvReader reader;
    reader.text = text;
    reader.separator = header_separator(text);
    if (text.empty()) return error = tr("no header row: the file is empty"), false;

    CsvRecord head;
    if (!next_record(reader, head, MOST_CLASS_COLUMNS, error)) return false;
    // Tested before the cells are used, since only the first MOST_CLASS_COLUMNS of them were kept.
    if (head.count > MOST_CLASS_COLUMNS)
        return error = fill(tr("line 1: more than %1 columns; a class file has the student, the "
                               "data and a few of its own"),
                            {std::to_string(MOST_CLASS_COLUMNS)}),
               false;

    Columns col;
    for (int& c : col.channel) c = -1;
    for (int& c : col.bend) c = -1;
    // Ties each column name to the place in col that takes its index. The pointers lead into the
    // local col, so this list must not outlive it.
    struct Named {
        std::string_view name;
        int* slot;
    };
    std::vector<Named> known = {{"student", &col.student}};
    for (int c = 0; c < CHANNEL_INPUTS; ++c)
        known.push_back({CHANNEL_INPUT[c].column, &col.channel[c]});
    for (int c = 0; c < BEND_INPUTS; ++c) known.push_back({BEND_INPUT[c].column, &col.bend[c]});
    std::vector<int> extra_at;
    for (std::size_t k = 0; k < head.cells.size(); ++k) {
        std::string name = trimmed(head.cells[k]);
        // The column of that name, or in another case the one column so named.
        int* slot = nullptr;
        int* folded_slot = nullptr;
        int folded_count = 0;
        for (const Named& n : known) {
            // An exact name wins over one that differs only in case. Where two known columns
            // differ in nothing but case, folded_count is 2, no slot is chosen and the
            // compact_names test below asks for the exact name.
            if (name == n.name) slot = n.slot;
            if (same_folded(name, n.name)) {
                folded_slot = n.slot;
                ++folded_count;
            }
        }
        if (!slot && folded_count == 1) slot = folded_slot;
        std::string line = std::to_string(head.line), column = std::to_string(k + 1);
        if (!slot) {
            // A near miss such as "A_kl" is refused rather than taken as a column of the user's
            // own; otherwise its data would be left out of the exercise without a word. A cell
            // with no name passes and becomes an extra column.
            for (const Named& n : known)
                if (!name.empty() && compact_names(name, n.name))
                    return error = fill(tr("line %1, column %2: %3 is not the column %4; name it "
                                           "%4 or give the column a name of its own"),
                                        {line, column, quoted(name), n.name}),
                           false;
            if (out.extra_columns.size() >= MOST_EXTRA_COLUMNS)
                return error = fill(tr("line %1, column %2: more than %3 columns of your own"),
                                    {line, column, std::to_string(MOST_EXTRA_COLUMNS)}),
                       false;
            // extra_columns and extra_at grow together, so the same index gives the title and the
            // place in the record; each student's extra cells follow that order too.
            out.extra_columns.push_back(text_cell(name));
            extra_at.push_back(static_cast<int>(k));
            continue;
        }
        if (*slot >= 0)
            return error = fill(tr("line %1, column %2: column %3 twice"), {line, column, name}),
                   false;
        *slot = static_cast<int>(k);
    }
    if (need_student && col.student < 0) return error = tr("line 1: no column student"), false;
    // bend's columns of an exercise are two, named in one sentence: "rm and l".
    static_assert(BEND_REQUIRED == 2);
    const std::string_view rm = BEND_INPUT[0].column, l = BEND_INPUT[1].column;
    int channel_named = 0, bend_named = 0;
    // Only the required columns are counted. Each exercise is all or nothing: one required column
    // named means all of them must be, and optional ones cannot stand without them.
    for (int c = 0; c < CHANNEL_REQUIRED; ++c) channel_named += col.channel[c] >= 0;
    for (int c = 0; c < BEND_REQUIRED; ++c) bend_named += col.bend[c] >= 0;
    for (int c = 0; c < CHANNEL_REQUIRED && channel_named > 0; ++c)
        if (col.channel[c] < 0)
            return error = fill(tr("line 1: no column %1 (channel needs %2)"),
                                {CHANNEL_INPUT[c].column,
                                 input_names(CHANNEL_INPUT, InputsListed::required, ", ")}),
                   false;
    for (int c = 0; c < BEND_REQUIRED && bend_named > 0; ++c)
        if (col.bend[c] < 0)
            return error = fill(tr("line 1: no column %1 (bend needs %2 and %3)"),
                                {BEND_INPUT[c].column, rm, l}),
                   false;
    for (int c = CHANNEL_REQUIRED; c < CHANNEL_INPUTS; ++c)
        if (col.channel[c] >= 0 && channel_named == 0)
            return error = fill(tr("line 1: column %1 without the channel data columns"),
                                {CHANNEL_INPUT[c].column}),
                   false;
    for (int c = BEND_REQUIRED; c < BEND_INPUTS; ++c)
        if (col.bend[c] >= 0 && bend_named == 0)
            return error = fill(tr("line 1: column %1 without the columns %2 and %3"),
                                {BEND_INPUT[c].column, rm, l}),
                   false;
    if (channel_named == 0 && bend_named == 0)
        return error = fill(tr("line 1: no data columns (channel: %1, %2, %3, ...; bend: %4)"),
                            {CHANNEL_INPUT[CH_Q].column, CHANNEL_INPUT[CH_I].column,
                             CHANNEL_INPUT[CH_V1].column,
                             input_names(BEND_INPUT, InputsListed::required, ", ")}),
               false;
    out.has_channel_columns = channel_named > 0;
    out.has_bend_columns = bend_named > 0;

    // In a file separated by commas a comma cannot also be the decimal sign, so number_word
    // converts only in the others.
    const bool comma_read = reader.separator != ',';
    bool seen_comma = false, seen_point = false;
    std::map<std::string, std::size_t> kept_by;  // the kept name, its student
    CsvRecord rec;
    while (reader.i < text.size()) {
        // No more cells than the header has are kept; a wider row is still counted in full for the
        // message below.
        if (!next_record(reader, rec, head.count, error)) return false;
        bool blank = true;
        for (const std::string& c : rec.cells) blank = blank && trimmed(c).empty();
        // A blank row wider than the header is not skipped, because its cells beyond the header
        // were not kept and may hold text. It runs into the error for too many cells instead.
        if (blank && rec.count <= head.count) continue;  // a spreadsheet's empty row
        std::string at = std::to_string(rec.line);
        if (rec.count > head.count)
            return error = fill(tr("line %1: %2 cells, the header has %3"),
                                {at, std::to_string(rec.count), std::to_string(head.count)}),
                   false;
        if (out.students.size() >= MOST_CLASS_STUDENTS)
            return error = fill(tr("line %1: more than %2 students; a class file holds one class"),
                                {at, std::to_string(MOST_CLASS_STUDENTS)}),
                   false;
        // An absent column (-1) and a row shorter than the header both read as an empty cell, so
        // trailing cells may be left out.
        auto cell = [&](int k) {
            return k >= 0 && k < static_cast<int>(rec.cells.size())
                       ? rec.cells[static_cast<std::size_t>(k)]
                       : std::string();
        };
        Student s;
        s.line = rec.line;
        // Counts the students taken so far, from 1. Skipped blank rows do not use up a number, so
        // row and line can drift apart.
        s.row = static_cast<int>(out.students.size()) + 1;
        s.name = handout_name(text_cell(cell(col.student)));
        std::string why;
        // Without need_student an empty name is allowed and s.kept stays empty, but a name that is
        // given must still be valid.
        if ((need_student || !s.name.empty()) && !student_name(s.name, s.kept, why))
            return error = fill(tr("line %1, column student: %2"), {at, why}), false;
        for (int k : extra_at) s.extra.push_back(text_cell(cell(k)));
        // The text as typed is kept beside the converted word so that check_word can quote what
        // stands in the file: "1,5x", not a changed form.
        std::string channel_shown[CHANNEL_INPUTS], bend_shown[BEND_INPUTS];
        int filled = 0;
        for (int c = 0; c < CHANNEL_INPUTS; ++c) {
            channel_shown[c] = trimmed(cell(col.channel[c]));
            s.channel_word[c] = number_word(channel_shown[c], comma_read, seen_comma, seen_point);
            if (c < CHANNEL_REQUIRED) filled += !s.channel_word[c].empty();
        }
        // One filled required cell means the student has this exercise, and the loop below then
        // asks for the others. A row with none of them filled simply has no channel exercise.
        s.channel = filled > 0;
        for (int c = 0; c < CHANNEL_REQUIRED && s.channel; ++c)
            if (s.channel_word[c].empty())
                return error = fill(tr("line %1, column %2: empty, while the row's other channel "
                                       "data are given"),
                                    {at, CHANNEL_INPUT[c].column}),
                       false;
        filled = 0;
        for (int c = 0; c < BEND_INPUTS; ++c) {
            bend_shown[c] = trimmed(cell(col.bend[c]));
            s.bend_word[c] = number_word(bend_shown[c], comma_read, seen_comma, seen_point);
            if (c < BEND_REQUIRED) filled += !s.bend_word[c].empty();
        }
        s.bend = filled > 0;
        for (int c = 0; c < BEND_REQUIRED && s.bend; ++c)
            if (s.bend_word[c].empty())
                return error = fill(
                           tr("line %1, column %2: empty, while the other of %3 and %4 is given"),
                           {at, BEND_INPUT[c].column, rm, l}),
                       false;
        for (int c = 0; c < CHANNEL_INPUTS; ++c)
            if (!s.channel_word[c].empty() &&
                !check_word(channel_shown[c], s.channel_word[c], integer_column(true, c), rec.line,
                            CHANNEL_INPUT[c].column, comma_read, error))
                return false;
        for (int c = 0; c < BEND_INPUTS; ++c)
            if (!s.bend_word[c].empty() &&
                !check_word(bend_shown[c], s.bend_word[c], integer_column(false, c), rec.line,
                            BEND_INPUT[c].column, comma_read, error))
                return false;
        // Optional cells do not make an exercise by themselves. They are refused here rather than
        // dropped, so that no given number is lost silently.
        for (int c = CHANNEL_REQUIRED; c < CHANNEL_INPUTS && !s.channel; ++c)
            if (!s.channel_word[c].empty())
                return error = fill(tr("line %1, column %2: given without the channel data"),
                                    {at, CHANNEL_INPUT[c].column}),
                       false;
        for (int c = BEND_REQUIRED; c < BEND_INPUTS && !s.bend; ++c)
            if (!s.bend_word[c].empty())
                return error = fill(tr("line %1, column %2: given without %3 and %4"),
                                    {at, BEND_INPUT[c].column, rm, l}),
                       false;
        if (!s.channel && !s.bend)
            return error = fill(tr("line %1: no exercise (neither the channel data nor %2 and %3 "
                                   "are filled)"),
                                {at, rm, l}),
                   false;
        if (need_student) {
            // The key is the kept form, not the full name: names that differ only beyond the first
            // STUDENT_NAME_MAX characters clash. The value is the index this student gets from the
            // push_back below, so nothing may be added in between.
            auto [other, fresh] = kept_by.emplace(s.kept, out.students.size());
            if (!fresh) {
                const Student& o = out.students[other->second];
                return error = fill(tr("line %1, column student: %2 and %3 (line %4) are one "
                                       "name to the program, which keeps the first %5 characters"),
                                    {at, quoted(s.name), quoted(o.name), std::to_string(o.line),
                                     std::to_string(STUDENT_NAME_MAX)}),
                       false;
            }
        }
        out.students.push_back(std::move(s));
    }
    if (out.students.empty()) return error = tr("no student rows below the header"), false;
    out.style.separator = reader.separator;
    // One decimal comma seen is enough. With no evidence either way, say only whole numbers, a
    // file of semicolons is taken to use commas and a file of tabs points; a plain number with a
    // point tips the semicolon file to points.
    out.style.decimal_comma =
        comma_read && (seen_comma || (reader.separator == ';' && !seen_point));
    out.style.bom = bom || comma_read;
    return true;
}

// Writes the columns in a fixed order: student, the extra ones, channel, bend. The order of the
// file that was read is not kept, but read_class finds columns by name. Header, rows and numeric
// must keep to the same order and length.
std::string class_csv(const ClassList& list) {
    std::vector<std::string> head = {"student"};
    head.insert(head.end(), list.extra_columns.begin(), list.extra_columns.end());
    std::size_t text_cells = head.size();
    if (list.has_channel_columns)
        for (const ChannelInputRow& c : CHANNEL_INPUT) head.push_back(std::string(c.column));
    if (list.has_bend_columns)
        for (const BendInputRow& c : BEND_INPUT) head.push_back(std::string(c.column));
    // Tells csv_row which cells are numbers and which are text. Number words hold a decimal point
    // even when the file had a comma, and a name or an extra cell must not be treated as a number.
    std::vector<bool> numeric(head.size(), true);
    for (std::size_t k = 0; k < text_cells; ++k) numeric[k] = false;
    std::string out = csv_head(list.style) + csv_header_row(list.style, head);
    for (const Student& s : list.students) {
        std::vector<std::string> row = {s.name};
        // A student with fewer extra cells than there are titles gets empty ones, so that the
        // numbers behind them stay under their own headings.
        for (std::size_t k = 0; k < list.extra_columns.size(); ++k)
            row.push_back(k < s.extra.size() ? s.extra[k] : std::string());
        if (list.has_channel_columns)
            row.insert(row.end(), std::begin(s.channel_word), std::end(s.channel_word));
        if (list.has_bend_columns)
            row.insert(row.end(), std::begin(s.bend_word), std::end(s.bend_word));
        out += csv_row(list.style, row, numeric);
    }
    return out;
}
