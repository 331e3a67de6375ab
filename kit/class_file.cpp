// SPDX-License-Identifier: MIT
// The class file: a spreadsheet's CSV of the students and their data, read
// and checked as the programs would take each value, and written back.
#include <cstdint>
#include <string>

#include "kit/exercise.h"
#include "runtime/cp852.h"
#include "runtime/number_parse.h"

namespace {

// One record of the CSV with the line it starts on.
struct CsvRecord {
    int line = 0;
    std::vector<std::string> cells;
};

// RFC 4180: cells separated by commas, records by CR LF (a lone LF or CR
// too), a quoted cell may hold commas, line ends and "" for a quote.
bool split_csv(std::string_view text, std::vector<CsvRecord>& records, std::string& error) {
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    std::size_t i = 0;
    int line = 1;
    while (i < text.size()) {
        CsvRecord rec;
        rec.line = line;
        std::string cell;
        for (;;) {
            if (i < text.size() && text[i] == '"') {
                int opened = line;
                ++i;
                for (;;) {
                    if (i >= text.size()) {
                        error = "line " + std::to_string(opened) + ": a quoted cell is not closed";
                        return false;
                    }
                    char c = text[i++];
                    if (c == '"') {
                        if (i < text.size() && text[i] == '"') {
                            cell += '"';
                            ++i;
                            continue;
                        }
                        break;
                    }
                    if (c == '\n' || (c == '\r' && !(i < text.size() && text[i] == '\n'))) ++line;
                    cell += c;
                }
                // Behind the closing quote: a comma, a line end or the end.
                if (i < text.size() && text[i] != ',' && text[i] != '\r' && text[i] != '\n') {
                    error = "line " + std::to_string(line) + ": text after a quoted cell";
                    return false;
                }
            }
            while (i < text.size() && text[i] != ',' && text[i] != '\r' && text[i] != '\n')
                cell += text[i++];
            rec.cells.push_back(std::move(cell));
            cell.clear();
            if (i < text.size() && text[i] == ',') {
                ++i;
                continue;
            }
            break;
        }
        // The line end: CR LF, or a lone LF or CR.
        if (i < text.size() && text[i] == '\r') ++i;
        if (i < text.size() && text[i] == '\n') ++i;
        ++line;
        records.push_back(std::move(rec));
    }
    return true;
}

std::string trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return std::string(s);
}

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
        if (c.cp < c.min_cp || c.cp > 0x10FFFF || (c.cp >= 0xD800 && c.cp <= 0xDFFF)) return false;
    }
    return true;
}

std::string quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

// The columns of the header: -1 where absent.
struct Columns {
    int student = -1;
    int channel[CHANNEL_INPUTS];
    int bend[BEND_INPUTS];
};

bool integer_column(bool channel, int k) {
    return channel ? CHANNEL_INPUT[k].whole != nullptr : BEND_INPUT[k].whole != nullptr;
}

// A word of the data as the program reads it: one number in its syntax.
bool check_word(const std::string& word, bool integer, int line, std::string_view column,
                std::string& error) {
    bool ok;
    if (integer) {
        std::int32_t v;
        ok = parse_integer(word, &v);
    } else {
        double v;
        ok = parse_real(word, &v);
    }
    if (ok) return true;
    error = "line " + std::to_string(line) + ", column " + std::string(column) + ": " +
            quoted(word) + " is no " + (integer ? "whole number" : "number") +
            " in the programs' syntax" +
            (word.find(',') != std::string::npos ? " (a decimal point, not a comma: 1.5)" : "") +
            (integer ? " (a whole number such as 5)" : "");
    return false;
}

}  // namespace

bool student_name(const std::string& name, std::string& kept, std::string& why) {
    for (char c : name)
        if (static_cast<unsigned char>(c) < 32 || c == 127)
            return why = "a control character, which no one types in a name", false;
    if (!valid_utf8(name)) return why = "not UTF-8 text", false;
    if (trimmed(name).empty()) return why = "no name", false;
    char buf[STUDENT_NAME_MAX];
    kept.assign(buf, static_cast<std::size_t>(typed_cp852(name, buf, STUDENT_NAME_MAX)));
    if (trimmed(kept).empty())
        return why = quoted(name) + " has no character of code page 852, which the program keeps",
               false;
    return true;
}

double word_value(const std::string& word) {
    double v = 0;
    std::int32_t w = 0;
    if (parse_real(word, &v)) return v;
    if (parse_integer(word, &w)) return w;
    return 0;
}

std::string utf8_of_cp852(std::string_view text) {
    std::string out;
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

std::string ascii_name(const Student& s) {
    // The whole name in code page 852, not only the part the program keeps.
    std::string whole(s.name.size(), '\0');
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
    return out.empty() ? "student" : out;
}

std::string report_stem(const Student& s, std::size_t rows, const char* program) {
    std::string number = std::to_string(s.row);
    std::size_t digits = std::max<std::size_t>(2, std::to_string(rows).size());
    if (number.size() < digits) number.insert(0, digits - number.size(), '0');
    return number + "-" + ascii_name(s) + "-" + program;
}

std::string csv_cell(std::string_view text) {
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

bool read_class(std::string_view csv, ClassList& out, std::string& error, bool need_student) {
    out = ClassList{};
    std::vector<CsvRecord> records;
    if (!split_csv(csv, records, error)) return false;
    if (records.empty()) return error = "no header row: the file is empty", false;

    Columns col;
    for (int& c : col.channel) c = -1;
    for (int& c : col.bend) c = -1;
    const CsvRecord& head = records[0];
    for (std::size_t k = 0; k < head.cells.size(); ++k) {
        std::string name = trimmed(head.cells[k]);
        int* slot = nullptr;
        if (name == "student") slot = &col.student;
        for (int c = 0; c < CHANNEL_INPUTS; ++c)
            if (name == CHANNEL_INPUT[c].column) slot = &col.channel[c];
        for (int c = 0; c < BEND_INPUTS; ++c)
            if (name == BEND_INPUT[c].column) slot = &col.bend[c];
        std::string where =
            "line " + std::to_string(head.line) + ", column " + std::to_string(k + 1);
        if (!slot) {
            error = where + ": " + quoted(name) + " is no column of a class file (student; " +
                    input_names(CHANNEL_INPUT, InputsListed::all, ", ") + "; " +
                    input_names(BEND_INPUT, InputsListed::all, ", ") + ")";
            return false;
        }
        if (*slot >= 0) return error = where + ": column " + name + " twice", false;
        *slot = static_cast<int>(k);
    }
    if (need_student && col.student < 0) return error = "line 1: no column student", false;
    int channel_named = 0, bend_named = 0;
    for (int c = 0; c < CHANNEL_REQUIRED; ++c) channel_named += col.channel[c] >= 0;
    for (int c = 0; c < BEND_REQUIRED; ++c) bend_named += col.bend[c] >= 0;
    for (int c = 0; c < CHANNEL_REQUIRED && channel_named > 0; ++c)
        if (col.channel[c] < 0)
            return error = "line 1: no column " + std::string(CHANNEL_INPUT[c].column) +
                           " (channel needs " +
                           input_names(CHANNEL_INPUT, InputsListed::required, ", ") + ")",
                   false;
    for (int c = 0; c < BEND_REQUIRED && bend_named > 0; ++c)
        if (col.bend[c] < 0)
            return error = "line 1: no column " + std::string(BEND_INPUT[c].column) +
                           " (bend needs " +
                           input_names(BEND_INPUT, InputsListed::required, " and ") + ")",
                   false;
    for (int c = CHANNEL_REQUIRED; c < CHANNEL_INPUTS; ++c)
        if (col.channel[c] >= 0 && channel_named == 0)
            return error = "line 1: column " + std::string(CHANNEL_INPUT[c].column) +
                           " without the channel data columns",
                   false;
    for (int c = BEND_REQUIRED; c < BEND_INPUTS; ++c)
        if (col.bend[c] >= 0 && bend_named == 0)
            return error = "line 1: column " + std::string(BEND_INPUT[c].column) +
                           " without the columns " +
                           input_names(BEND_INPUT, InputsListed::required, " and "),
                   false;
    if (channel_named == 0 && bend_named == 0)
        return error =
                   "line 1: no data columns (channel: " + std::string(CHANNEL_INPUT[CH_Q].column) +
                   ", " + std::string(CHANNEL_INPUT[CH_I].column) + ", " +
                   std::string(CHANNEL_INPUT[CH_V1].column) +
                   ", ...; bend: " + input_names(BEND_INPUT, InputsListed::required, ", ") + ")",
               false;
    out.has_channel_columns = channel_named > 0;
    out.has_bend_columns = bend_named > 0;

    for (std::size_t r = 1; r < records.size(); ++r) {
        const CsvRecord& rec = records[r];
        bool blank = true;
        for (const std::string& c : rec.cells) blank = blank && trimmed(c).empty();
        if (blank) continue;  // a spreadsheet's empty row
        std::string at = "line " + std::to_string(rec.line);
        if (rec.cells.size() > head.cells.size())
            return error = at + ": " + std::to_string(rec.cells.size()) +
                           " cells, the header has " + std::to_string(head.cells.size()),
                   false;
        auto cell = [&](int k) {
            return k >= 0 && k < static_cast<int>(rec.cells.size())
                       ? rec.cells[static_cast<std::size_t>(k)]
                       : std::string();
        };
        Student s;
        s.line = rec.line;
        s.row = static_cast<int>(out.students.size()) + 1;
        s.name = cell(col.student);
        std::string why;
        if ((need_student || !s.name.empty()) && !student_name(s.name, s.kept, why))
            return error = at + ", column student: " + why, false;
        int filled = 0;
        for (int c = 0; c < CHANNEL_INPUTS; ++c) {
            s.channel_word[c] = trimmed(cell(col.channel[c]));
            if (c < CHANNEL_REQUIRED) filled += !s.channel_word[c].empty();
        }
        s.channel = filled > 0;
        for (int c = 0; c < CHANNEL_REQUIRED && s.channel; ++c)
            if (s.channel_word[c].empty())
                return error = at + ", column " + std::string(CHANNEL_INPUT[c].column) +
                               ": empty, while the row's other channel data are given",
                       false;
        filled = 0;
        for (int c = 0; c < BEND_INPUTS; ++c) {
            s.bend_word[c] = trimmed(cell(col.bend[c]));
            if (c < BEND_REQUIRED) filled += !s.bend_word[c].empty();
        }
        s.bend = filled > 0;
        for (int c = 0; c < BEND_REQUIRED && s.bend; ++c)
            if (s.bend_word[c].empty())
                return error = at + ", column " + std::string(BEND_INPUT[c].column) +
                               ": empty, while the other of " +
                               input_names(BEND_INPUT, InputsListed::required, " and ") +
                               " is given",
                       false;
        for (int c = 0; c < CHANNEL_INPUTS; ++c)
            if (!s.channel_word[c].empty() &&
                !check_word(s.channel_word[c], integer_column(true, c), rec.line,
                            CHANNEL_INPUT[c].column, error))
                return false;
        for (int c = 0; c < BEND_INPUTS; ++c)
            if (!s.bend_word[c].empty() && !check_word(s.bend_word[c], integer_column(false, c),
                                                       rec.line, BEND_INPUT[c].column, error))
                return false;
        for (int c = CHANNEL_REQUIRED; c < CHANNEL_INPUTS && !s.channel; ++c)
            if (!s.channel_word[c].empty())
                return error = at + ", column " + std::string(CHANNEL_INPUT[c].column) +
                               ": given without the channel data",
                       false;
        for (int c = BEND_REQUIRED; c < BEND_INPUTS && !s.bend; ++c)
            if (!s.bend_word[c].empty())
                return error = at + ", column " + std::string(BEND_INPUT[c].column) +
                               ": given without rm and l",
                       false;
        if (!s.channel && !s.bend)
            return error = at + ": no exercise (neither the channel data nor rm and l are filled)",
                   false;
        if (need_student) {
            for (const Student& o : out.students)
                if (o.kept == s.kept)
                    return error = at + ", column student: " + quoted(s.name) + " and " +
                                   quoted(o.name) + " (line " + std::to_string(o.line) +
                                   ") are one name to the program, which keeps the first " +
                                   std::to_string(STUDENT_NAME_MAX) + " characters",
                           false;
        }
        out.students.push_back(std::move(s));
    }
    if (out.students.empty()) return error = "no student rows below the header", false;
    return true;
}

std::string class_csv(const ClassList& list) {
    std::string out = "student";
    if (list.has_channel_columns)
        for (const ChannelInputRow& c : CHANNEL_INPUT) out += "," + std::string(c.column);
    if (list.has_bend_columns)
        for (const BendInputRow& c : BEND_INPUT) out += "," + std::string(c.column);
    out += "\r\n";
    for (const Student& s : list.students) {
        out += csv_cell(s.name);
        if (list.has_channel_columns)
            for (const std::string& w : s.channel_word) out += "," + csv_cell(w);
        if (list.has_bend_columns)
            for (const std::string& w : s.bend_word) out += "," + csv_cell(w);
        out += "\r\n";
    }
    return out;
}
