// The CSV of the kit: the text of a file as a spreadsheet saved it, in
// whichever of its encodings, and the lines the kit writes for the
// teacher's spreadsheet in the convention the class file came in.
#include "kit/csv.h"

#include <cstdint>
#include <vector>

#include "kit/kit.h"
#include "runtime/cp852.h"
#include "runtime/number_parse.h"

namespace {

// The offset of the first byte that is not part of well-formed UTF-8 (no
// overlong form, no surrogate, nothing beyond U+10FFFF), or the size.
std::size_t utf8_fault(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        // The lead byte's offset is kept, so a broken sequence is reported where it begins, not at
        // the byte that broke it.
        std::size_t start = i;
        unsigned char b = static_cast<unsigned char>(s[i]);
        if (b < 0x80) {
            ++i;
            continue;
        }
        Utf8Char c;
        if (!utf8_begin(c, b)) return start;
        ++i;
        bool done = false;
        while (!done) {
            // A sequence cut off by the end of the text or by a byte outside 0x80 to 0xBF counts
            // as a fault at its lead.
            if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return start;
            done = utf8_continue(c, static_cast<unsigned char>(s[i++]));
        }
        // These values fit the byte pattern and show only after decoding: ED A0 80 has the right
        // form but gives 0xD800, a surrogate.
        if (c.cp < c.min_cp || c.cp > 0x10FFFF || (c.cp >= 0xD800 && c.cp <= 0xDFFF)) return start;
    }
    return s.size();
}

// Does no checking of its own: utf16_text pairs the surrogates first, and windows_1250_text takes
// its values from ASCII or the table.
void append_utf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        // U+0105 goes out as C4 85: 0x105 >> 6 is 4, and the low six bits are 5.
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// UTF-16 behind its byte-order mark, the surrogates paired.
bool utf16_text(std::string_view bytes, bool big_endian, std::string& text) {
    // With an even size, unit(k) can read its second byte without a bounds check.
    if (bytes.size() % 2) return false;
    auto unit = [&](std::size_t k) -> char32_t {
        unsigned char a = static_cast<unsigned char>(bytes[k]),
                      b = static_cast<unsigned char>(bytes[k + 1]);
        return big_endian ? (char32_t(a) << 8 | b) : (char32_t(b) << 8 | a);
    };
    // One byte per unit is the least the text can need; the string grows by itself for anything
    // beyond ASCII.
    text.reserve(bytes.size() / 2);
    for (std::size_t k = 0; k < bytes.size(); k += 2) {
        char32_t u = unit(k);
        // A low surrogate that belongs to a pair is stepped over below, so one met here has no
        // high half before it.
        if (u >= 0xDC00 && u <= 0xDFFF) return false;
        if (u >= 0xD800 && u <= 0xDBFF) {
            if (k + 2 >= bytes.size()) return false;
            char32_t low = unit(k + 2);
            if (low < 0xDC00 || low > 0xDFFF) return false;
            // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            u = 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00);
            // Steps over the low half; the loop's own step then passes the high one.
            k += 2;
        }
        append_utf8(text, u);
    }
    return true;
}

// The upper half of Windows code page 1250 (0x80 to 0xFF) as Unicode, as
// far as it is Polish text: its letters and the few marks of a Polish text
// (the no-break space, „ ” “ ‘ ’, the dashes, « », §, °, …); 0 for a byte
// no Polish text holds (unassigned, control, other symbols).
constexpr char16_t CP1250_POLISH[128] = {
    0x0000, 0x0000, 0x0000, 0x0000, 0x201E, 0x2026, 0x0000, 0x0000,  // 0x80
    0x0000, 0x0000, 0x0160, 0x0000, 0x015A, 0x0164, 0x017D, 0x0179,  // 0x88
    0x0000, 0x2018, 0x2019, 0x201C, 0x201D, 0x0000, 0x2013, 0x2014,  // 0x90
    0x0000, 0x0000, 0x0161, 0x0000, 0x015B, 0x0165, 0x017E, 0x017A,  // 0x98
    0x00A0, 0x02C7, 0x0000, 0x0141, 0x0000, 0x0104, 0x0000, 0x00A7,  // 0xA0
    0x0000, 0x0000, 0x015E, 0x00AB, 0x0000, 0x0000, 0x0000, 0x017B,  // 0xA8
    0x00B0, 0x0000, 0x0000, 0x0142, 0x00B4, 0x00B5, 0x0000, 0x0000,  // 0xB0
    0x0000, 0x0105, 0x015F, 0x00BB, 0x013D, 0x0000, 0x013E, 0x017C,  // 0xB8
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,  // 0xC0
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,  // 0xC8
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x0000,  // 0xD0
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,  // 0xD8
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,  // 0xE0
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,  // 0xE8
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x0000,  // 0xF0
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x0000,  // 0xF8
};

// On false, text keeps what was decoded before the refused byte, so the caller has to clear it.
bool windows_1250_text(std::string_view bytes, std::string& text) {
    // The extra eighth leaves room for letters that grow from one byte to two.
    text.reserve(bytes.size() + bytes.size() / 8);
    for (unsigned char b : bytes) {
        // Byte 0xB9 reads entry 0x39 of the table, 0x0105, while ASCII stands for itself.
        char32_t cp = b < 0x80 ? b : CP1250_POLISH[b - 0x80];
        if (cp == 0) return false;
        append_utf8(text, cp);
    }
    return true;
}

// Lines count from 1, by the LF bytes before the offset, so a CRLF counts once. In "ab\ncd"
// followed by a bad byte at offset 5, the answer is 2.
int line_at(std::string_view bytes, std::size_t offset) {
    int line = 1;
    for (std::size_t k = 0; k < offset && k < bytes.size(); ++k) line += bytes[k] == '\n';
    return line;
}

// The advice ending a refusal of the file's characters, its menus named as
// Polish Excel and LibreOffice name them (the msgid; %1 the refusal).
const char SAVE_AS_UTF8[] =
    N_("%1; save it as UTF-8: in Excel \"Plik > Zapisz jako > CSV UTF-8 (rozdzielany "
       "przecinkami)\", in LibreOffice \"Zapisz jako > Tekst CSV, zestaw znaków Unicode "
       "(UTF-8)\"");

// The refusal comes in already translated; only the sentence around it is looked up here.
std::string with_advice(const char* refusal) { return fill(tr(SAVE_AS_UTF8), {refusal}); }

// Only the verdicts matter and the parsed values are dropped. The integer form is tried when the
// real one refuses the word.
bool programs_number(const std::string& word) {
    double real;
    std::int32_t whole;
    return parse_real(word, &real) || parse_integer(word, &whole);
}

// Looks at the first character alone, so "-7" passes too; csv_line excepts plain numbers itself.
bool starts_formula(std::string_view text) {
    return !text.empty() && (text[0] == '=' || text[0] == '+' || text[0] == '-' || text[0] == '@' ||
                             text[0] == '\t' || text[0] == '\r');
}

}  // namespace

// Tries the marks first, then strict UTF-8, then Windows-1250, the loosest test, last. On false,
// text is empty and error is set, but bom may already be true; on success error is left as it was.
bool spreadsheet_text(std::string_view bytes, std::string& text, bool& bom, std::string& error) {
    text.clear();
    bom = false;
    if (bytes.starts_with("\xEF\xBB\xBF")) {
        bom = true;
        // Without this the mark would become part of the first cell.
        bytes.remove_prefix(3);
    } else if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
        bom = true;
        bool big = bytes[0] == '\xFE';
        // U+0000 is valid UTF-16 but no text, so it is refused with the same message as a broken
        // pair.
        if (!utf16_text(bytes.substr(2), big, text) || text.find('\0') != std::string::npos) {
            text.clear();
            return error = with_advice(
                       big ? tr("the file is not whole UTF-16 text (big endian, as its byte-order "
                                "mark says)")
                           : tr("the file is not whole UTF-16 text (little endian, as its "
                                "byte-order mark says)")),
                   false;
        }
        return true;
    }
    std::size_t fault = utf8_fault(bytes);
    // Pure ASCII ends here as well, so Windows-1250 is tried only for a file with a real UTF-8
    // fault.
    if (fault == bytes.size()) {
        // A zero byte is well-formed UTF-8, so utf8_fault lets it through and it needs a test of
        // its own.
        if (bytes.find('\0') != std::string_view::npos)
            return error = with_advice(tr("the file holds zero bytes: UTF-16 text without its "
                                          "byte-order mark, or no text at all")),
                   false;
        text.assign(bytes);
        return true;
    }
    // A file that began with the UTF-8 mark is not reread as Windows-1250: the mark has already
    // said what it is.
    if (!bom && bytes.find('\0') == std::string_view::npos && windows_1250_text(bytes, text)) {
        bom = true;
        return true;
    }
    // Drops the part windows_1250_text decoded before it gave up.
    text.clear();
    // The line named is that of the first UTF-8 fault, not of the byte Windows-1250 refused.
    return error = fill(tr(SAVE_AS_UTF8),
                        {fill(tr("line %1: the file is neither UTF-8 nor Polish text in "
                                 "Windows-1250"),
                              {std::to_string(line_at(bytes, fault))})}),
           false;
}

// Reads from the left and accepts only if the whole word is used up: "-7.5e3", "5." and ".5" pass,
// while "1.2.3" stops at its second point and "1,5" at its comma.
bool plain_number(std::string_view w) {
    std::size_t i = 0;
    if (i < w.size() && (w[i] == '+' || w[i] == '-')) ++i;
    std::size_t digits = 0;
    bool point = false;
    for (; i < w.size(); ++i) {
        if (w[i] >= '0' && w[i] <= '9')
            ++digits;
        else if (w[i] == '.' && !point)
            point = true;
        else
            break;
    }
    if (digits == 0) return false;
    if (i < w.size() && (w[i] == 'E' || w[i] == 'e')) {
        ++i;
        if (i < w.size() && (w[i] == '+' || w[i] == '-')) ++i;
        std::size_t exponent = 0;
        for (; i < w.size() && w[i] >= '0' && w[i] <= '9'; ++i) ++exponent;
        // An "e" with no digits after it, as in "1e" or "1e+", makes the word no number.
        if (exponent == 0) return false;
    }
    return i == w.size();
}

// The limit is 40 bytes, not characters, so a text of two-byte letters shows fewer of them.
std::string excerpt(std::string_view text) {
    constexpr std::size_t SHOWN = 40;
    if (text.size() <= SHOWN) return std::string(text);
    // text[cut] is the first byte left out. If it continues a character, the cut moves back to
    // that character's lead: a letter in bytes 39 and 40 moves it to 39.
    std::size_t cut = SHOWN;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return std::string(text.substr(0, cut)) + "…";
}

std::string csv_head(const CsvStyle& style) { return style.bom ? "\xEF\xBB\xBF" : ""; }

std::string csv_row(const CsvStyle& style, const std::vector<std::string>& cells,
                    const std::vector<bool>& numeric) {
    return csv_line(style, cells, numeric, false);
}

// With no numeric flags, the cells are all treated as text.
std::string csv_header_row(const CsvStyle& style, const std::vector<std::string>& cells) {
    return csv_line(style, cells, {}, true);
}

// A cell takes one of three forms: a plain number, a number only the programs read, or text.
// numeric may be shorter than cells; a cell beyond its end is text, as is a flagged cell that
// neither number test accepts.
std::string csv_line(const CsvStyle& style, const std::vector<std::string>& cells,
                     const std::vector<bool>& numeric, bool every_separator) {
    std::string row;
    for (std::size_t k = 0; k < cells.size(); ++k) {
        if (k) row += style.separator;
        const std::string& cell = cells[k];
        std::string text;
        bool quote;
        if (k < numeric.size() && numeric[k] && plain_number(cell)) {
            text = cell;
            if (style.decimal_comma)
                for (char& c : text)
                    if (c == '.') c = ',';
            // Tested after the point is changed: 7.5 becomes 7,5, which needs quotes when the
            // comma is also the separator.
            quote = text.find(style.separator) != std::string::npos;
        } else if (k < numeric.size() && numeric[k] && programs_number(cell)) {
            // A number only the programs read as one (".e5", "$FF") stays as
            // typed, so that it reads again as it was.
            text = cell;
            quote = text.find(style.separator) != std::string::npos;
        } else {
            // A plain number as text (-7 among the teacher's own cells) runs nothing.
            text = starts_formula(cell) && !plain_number(cell) ? "'" + cell : cell;
            // Quotes and line breaks would break the row's structure, and blanks at either end
            // could be trimmed by a reader.
            quote = text.find_first_of("\"\r\n") != std::string::npos ||
                    text.find_first_of(every_separator ? std::string_view(",;\t")
                                                       : std::string_view(&style.separator, 1)) !=
                        std::string::npos ||
                    (!text.empty() && (text.front() == ' ' || text.back() == ' '));
        }
        if (!quote) {
            row += text;
            continue;
        }
        row += '"';
        for (char c : text) {
            // A quote inside a quoted cell is doubled: a"b is written "a""b".
            if (c == '"') row += '"';
            row += c;
        }
        row += '"';
    }
    return row + "\r\n";
}
