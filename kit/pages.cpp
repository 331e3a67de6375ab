// The key tables and the handouts as sheets of plot-report's drawing model
// (kit/pages.h).
#include "kit/pages.h"

#include <algorithm>

#include "kit/exercise.h"

namespace {

// A4 on its side for the tables, upright for the handouts (mm).
constexpr double A4_LONG = 297, A4_SHORT = 210;
constexpr double MARGIN = 15;

// The advances of DejaVu Sans, the renderer's face, in font heights, for
// the printable ASCII characters from the space on (rounded up); the bold
// face is wider by at most BOLD_WIDER.
constexpr double ASCII_ADVANCE[95] = {
    0.32, 0.40, 0.46, 0.84, 0.64, 0.95, 0.78, 0.28, 0.40, 0.40, 0.50, 0.84, 0.32, 0.37, 0.32, 0.34,
    0.64, 0.64, 0.64, 0.64, 0.64, 0.64, 0.64, 0.64, 0.64, 0.64, 0.34, 0.34, 0.84, 0.84, 0.84, 0.54,
    1.00, 0.69, 0.69, 0.70, 0.77, 0.64, 0.58, 0.78, 0.76, 0.30, 0.30, 0.66, 0.56, 0.87, 0.75, 0.79,
    0.61, 0.79, 0.70, 0.64, 0.62, 0.74, 0.69, 0.99, 0.69, 0.62, 0.69, 0.40, 0.34, 0.40, 0.84, 0.50,
    0.50, 0.62, 0.64, 0.55, 0.64, 0.62, 0.36, 0.64, 0.64, 0.28, 0.28, 0.58, 0.28, 0.98, 0.64, 0.62,
    0.64, 0.64, 0.42, 0.53, 0.40, 0.64, 0.60, 0.82, 0.60, 0.60, 0.53, 0.64, 0.34, 0.64, 0.84};
constexpr double BOLD_WIDER = 1.13;
// A letter beyond ASCII: Polish letters are as wide as their base letters,
// the widest of them 0.79 (Ó); signs such as the per mille take more.
constexpr double LETTER_ADVANCE = 0.80, SIGN_ADVANCE = 1.30;

// One text shrunk to fit a width, down to a least size, and past that
// broken into lines at its blanks (a word too long for a line at its
// characters).
struct Fitted {
    double size = 0;
    std::vector<std::string> lines;
};

// The UTF-8 sequence that starts at k: its length.
std::size_t char_length(const std::string& t, std::size_t k) {
    unsigned char c = static_cast<unsigned char>(t[k]);
    std::size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    return std::min(n, t.size() - k);
}

Fitted fit_text(const std::string& text, double size, bool bold, double width, double least) {
    Fitted f;
    f.size = size;
    while (f.size > least && text_width(text, f.size, bold) > width)
        f.size = std::max(least, f.size - 0.1);
    if (text_width(text, f.size, bold) <= width) {
        f.lines.push_back(text);
        return f;
    }
    std::string line;
    auto fits = [&](const std::string& t) { return text_width(t, f.size, bold) <= width; };
    std::size_t k = 0;
    while (k < text.size()) {
        std::size_t end = text.find(' ', k);
        if (end == std::string::npos) end = text.size();
        std::string word = text.substr(k, end - k);
        k = end + 1;
        std::string joined = line.empty() ? word : line + " " + word;
        if (fits(joined)) {
            line = joined;
            continue;
        }
        if (!line.empty()) f.lines.push_back(line);
        line.clear();
        // A word longer than a line: as many characters as fit on each.
        for (std::size_t c = 0; c < word.size();) {
            std::size_t n = char_length(word, c);
            if (!line.empty() && !fits(line + word.substr(c, n))) {
                f.lines.push_back(line);
                line.clear();
            }
            line += word.substr(c, n);
            c += n;
        }
    }
    if (!line.empty()) f.lines.push_back(line);
    return f;
}

Sheet page(bool landscape) {
    Sheet s;
    s.width = landscape ? A4_LONG : A4_SHORT;
    s.height = landscape ? A4_SHORT : A4_LONG;
    s.paper = "A4";
    return s;
}

// The title of a page: from y down, as many lines as it takes within the
// width; returns the y below it.
double put_lines(Sheet& s, const Fitted& f, double x, double y, bool bold, Ink ink = Ink::black) {
    for (const std::string& line : f.lines) {
        add_text(s, {.at = {x, y}, .text = line, .size = f.size, .bold = bold, .ink = ink});
        y += f.size * 1.45;
    }
    return y;
}

// One table over as many pages as it takes: the heading and the title, the
// header in bold, a rule, the rows; the numbers right-aligned in their
// columns.  The type shrinks until the table fits the page's width; past
// the least size the names wrap within their column.  A row with a note
// (an exercise that does not compute) holds its number, the name and the
// note across the other columns.
void table_pages(std::vector<Sheet>& pages, const std::string& heading, const std::string& title,
                 const std::vector<std::string>& header,
                 const std::vector<std::vector<std::string>>& rows,
                 const std::vector<std::string>& notes) {
    std::size_t n = header.size();
    const double gap = 4, usable = A4_LONG - 2 * MARGIN, least = 2.0;
    auto noted = [&](std::size_t r) { return r < notes.size() && !notes[r].empty(); };
    auto widths = [&](double size) {
        std::vector<double> w(n, 0);
        for (std::size_t k = 0; k < n; ++k) w[k] = text_width(header[k], size, true);
        for (std::size_t r = 0; r < rows.size(); ++r)
            for (std::size_t k = 0; k < n && k < rows[r].size(); ++k)
                if (!noted(r) || k < 2) w[k] = std::max(w[k], text_width(rows[r][k], size, false));
        return w;
    };
    auto total = [&](const std::vector<double>& w) {
        double t = 0;
        for (double x : w) t += x + gap;
        return t - gap;
    };
    double size = 3.2;  // mm
    std::vector<double> col = widths(size);
    while (size > least && total(col) > usable) {
        size = std::max(least, size - 0.1);
        col = widths(size);
    }
    if (n > 1 && total(col) > usable) {
        // The names take what the other columns leave.
        col[1] = std::max(text_width(header[1], size, true), usable - (total(col) - col[1]));
    }
    const double line = size * 1.7;
    // Each row's cells as lines: the name wrapped, the note across the rest.
    struct Laid {
        std::vector<std::string> name, note;
        double height;
    };
    double note_width = usable;
    if (n > 2) note_width = usable - col[0] - col[1] - 2 * gap;
    std::vector<Laid> laid;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        Laid l;
        l.name = fit_text(rows[r].size() > 1 ? rows[r][1] : "", size, false, col[1], size).lines;
        if (noted(r)) l.note = fit_text(notes[r], size, false, note_width, size).lines;
        l.height = line * static_cast<double>(
                              std::max<std::size_t>(1, std::max(l.name.size(), l.note.size())));
        laid.push_back(std::move(l));
    }
    Fitted heading_lines = fit_text(heading, 5, true, usable, 3);
    Fitted title_lines = fit_text(title, 3.5, false, usable, 2.5);
    auto put_cell = [&](Sheet& s, std::size_t k, double x, double y, const std::string& text,
                        bool bold, Ink ink) {
        // The row number and the name read from the left, the numbers from the right.
        bool left = k == 1;
        add_text(s, {.at = {left ? x : x + col[k], y},
                     .text = text,
                     .size = size,
                     .align = left ? TextAlign::start : TextAlign::end,
                     .bold = bold,
                     .ink = ink});
    };
    std::size_t r = 0;
    std::vector<Sheet> table;
    do {
        Sheet s = page(true);
        double y = put_lines(s, heading_lines, MARGIN, MARGIN + 5, true);
        if (!title.empty()) y = put_lines(s, title_lines, MARGIN, y + 1, false);
        y += 5;
        double x = MARGIN;
        for (std::size_t k = 0; k < n; ++k) {
            put_cell(s, k, x, y, header[k], true, Ink::black);
            x += col[k] + gap;
        }
        add_line(s, {.points = {{MARGIN, y + line * 0.35}, {MARGIN + total(col), y + line * 0.35}},
                     .width = 0.3});
        const double bottom = A4_SHORT - MARGIN - 4;
        bool first = true;
        while (r < rows.size() && (first || y + laid[r].height <= bottom)) {
            first = false;
            y += line;
            const Laid& l = laid[r];
            x = MARGIN;
            for (std::size_t k = 0; k < n; ++k) {
                if (k == 1) {
                    for (std::size_t m = 0; m < l.name.size(); ++m)
                        put_cell(s, k, x, y + line * static_cast<double>(m), l.name[m], false,
                                 Ink::black);
                } else if (noted(r) && k >= 2) {
                    for (std::size_t m = 0; m < l.note.size(); ++m)
                        add_text(s, {.at = {x, y + line * static_cast<double>(m)},
                                     .text = l.note[m],
                                     .size = size,
                                     .ink = Ink::red});
                    break;
                } else if (k < rows[r].size()) {
                    put_cell(s, k, x, y, rows[r][k], false, Ink::black);
                }
                x += col[k] + gap;
            }
            y += l.height - line;
            ++r;
        }
        if (rows.empty())
            add_text(s, {.at = {MARGIN, y + line}, .text = tr("(no rows)"), .size = size});
        table.push_back(std::move(s));
    } while (r < rows.size());
    if (table.size() > 1)
        for (std::size_t p = 0; p < table.size(); ++p)
            add_text(table[p], {.at = {A4_LONG - MARGIN, A4_SHORT - MARGIN + 4},
                                .text = fill(tr("page %1 of %2"),
                                             {std::to_string(p + 1), std::to_string(table.size())}),
                                .size = 2.8,
                                .align = TextAlign::end});
    for (Sheet& s : table) pages.push_back(std::move(s));
}

// One exercise on a handout: the program, then each option with the values
// to type at its prompts, in their order and units (the programs' tables of
// values give the words and units).
// A heading shrinks to no less than this (mm) before it wraps.
constexpr double MOST_SHRUNK = 3.6;

// A prompt of a program as its screen shows it (code page 852), quoted, its
// runs of blanks one blank (the screen's columns mean nothing on paper).
std::string quoted_prompt(std::string_view prompt) {
    std::string text = utf8_of_cp852(prompt), out;
    for (char c : text)
        if (c != ' ' || (!out.empty() && out.back() != ' ')) out += c;
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return "\"" + out + "\"";
}

struct Writer {
    Sheet& s;
    double y;
    const Language& words;  // the class's language
    double scale = 1;       // of every size of type: below 1 for a page that would not fit
    // The English handout quotes the programs' Polish prompts and names
    // each value in English beneath.
    bool english() const { return words.name && std::string_view(words.name) == "en"; }
    // A line of text from x, shrunk and wrapped within the page's margin.
    void text(const std::string& t, double size = 3.6, bool bold = false, double x = MARGIN + 5,
              Ink ink = Ink::black) {
        size *= scale;
        Fitted f = fit_text(t, size, bold, A4_SHORT - MARGIN - x, std::min(size, MOST_SHRUNK));
        for (const std::string& line : f.lines) {
            add_text(s, {.at = {x, y}, .text = line, .size = f.size, .bold = bold, .ink = ink});
            y += f.size * 1.65;
        }
    }
    // A value to type: the prompt's words, its name and the value, aligned.
    void value(const std::string& label, const std::string& name, const std::string& unit,
               const std::string& word) {
        const double size = 3.4 * scale;
        add_text(s, {.at = {MARGIN + 12, y}, .text = label, .size = size});
        if (!name.empty())
            add_text(s, {.at = {MARGIN + 128, y},
                         .text = name + " =",
                         .size = size,
                         .align = TextAlign::end});
        // The value up to the unit's place, or to the margin without a unit
        // (a long name shrinks, then wraps).
        const double x = MARGIN + 131;
        double room = (unit.empty() ? A4_SHORT - MARGIN : MARGIN + 159) - x;
        Fitted f = fit_text(word, size, true, room, 2.4 * scale);
        if (!unit.empty()) add_text(s, {.at = {MARGIN + 160, y}, .text = unit, .size = size});
        for (const std::string& line : f.lines) {
            add_text(s, {.at = {x, y}, .text = line, .size = f.size, .bold = true});
            y += std::max(f.size * 1.45, f.lines.size() > 1 ? 0.0 : size * 1.7);
        }
        if (f.lines.size() > 1) y += size * 0.4;
    }
    // The English name of the value above, small and grey, close under it
    // (the English handout's values take two lines, which fit the page).
    void note(const std::string& t) {
        const double size = 2.7 * scale, x = MARGIN + 16;
        y -= 1.5 * scale;
        Fitted f = fit_text(t, size, false, A4_SHORT - MARGIN - x, size);
        for (const std::string& line : f.lines) {
            add_text(s, {.at = {x, y}, .text = line, .size = size, .ink = Ink::grey});
            y += size * 1.3;
        }
        y += 0.8;
    }
    // A value of a program's table: its label, name and unit as typed, and
    // the word (the program's default where the row gives none).  In
    // English: the program's prompt as its screen shows it, quoted, the
    // value's English name beneath, and the unit without its Polish word.
    template <class Row>
    void input(const Row& row, const std::string& word) {
        std::string typed = word.empty() ? std::string(row.default_word) : word;
        if (!english()) {
            value(std::string(row.label), std::string(row.column), std::string(row.typed_unit),
                  typed);
            return;
        }
        std::string unit(row.typed_unit.substr(0, row.typed_unit.find(" (")));
        value(quoted_prompt(row.prompt), std::string(row.column), unit, typed);
        note(std::string(row.words));
    }
    // The values an option asks, in the order of the table, with the words.
    template <class Rows>
    void inputs(const Rows& rows, const std::string* words, char option) {
        for (const auto& row : rows)
            if (row.option == option) input(row, words[row.input]);
    }
};

// Whether the exercise gives a value of the option: else the handout leaves
// the option out, the program's defaults standing.
template <class Rows>
bool option_given(const Rows& rows, const std::string* words, char option) {
    for (const auto& row : rows)
        if (row.option == option && !words[row.input].empty()) return true;
    return false;
}

// The names of the values an option asks, "rm and l" (in the class's
// language), "m1, p".
template <class Rows>
std::string option_names(const Rows& rows, char option, const Language& words) {
    std::vector<std::string> names;
    for (const auto& row : rows)
        if (row.option == option) names.push_back(std::string(row.column));
    std::string out;
    for (std::size_t k = 0; k < names.size(); ++k)
        out = k == 0                 ? names[k]
              : k + 1 < names.size() ? out + ", " + names[k]
                                     : fill(words(N_("%1 and %2")), {out, names[k]});
    return out;
}

// The programs' words on the handout are quoted as the programs print them
// (channel/main.cpp, bend/main.cpp: the prompt for the results file's name,
// the menu's entries and letters); the English handout says in English what
// they ask.
void channel_handout(Writer& w, const Student& st) {
    const Language& t = w.words;
    w.text(t(N_("Program channel: the normal cross-section of a regulated channel")), 4.2, true,
           MARGIN);
    w.text(
        t(N_("Run channel; at \"Podaj nazwe zbioru wyników:\" type a name for the results "
             "file (up to 8 characters), then at \"wybierz opcje - \" the letters of the "
             "menu:")));
    if (option_given(CHANNEL_INPUT, st.channel_word, 'p')) {
        w.text(fill(t(N_("option p (\"dane m1,p\", the data %1):")),
                    {option_input_names(CHANNEL_INPUT, 'p', ", ")}),
               3.6, true);
        w.inputs(CHANNEL_INPUT, st.channel_word, 'p');
    }
    if (option_given(CHANNEL_INPUT, st.channel_word, 'b')) {
        w.text(fill(t(N_("option b (\"zalozenie Bp\", the assumed width %1):")),
                    {option_input_names(CHANNEL_INPUT, 'b', ", ")}),
               3.6, true);
        w.inputs(CHANNEL_INPUT, st.channel_word, 'b');
    }
    w.text(t(N_("option d (\"dane glowne\", the main data):")), 3.6, true);
    if (w.english()) {
        w.value("\"Nazwisko studenta:\"", "", "", st.name);
        w.note(t(N_("the student's name")));
    } else {
        w.value(t(N_("the student's name")), "", "", st.name);
    }
    w.inputs(CHANNEL_INPUT, st.channel_word, 'd');
    w.text(t(N_("option o (\"obliczenia\", the computation), Enter, then option k (\"koniec\", "
                "the end).")),
           3.6, true);
    w.text(t(N_("Numbers with a decimal point (1.5), each ended with the Enter key.")), 3.2);
}

void bend_handout(Writer& w, const Student& st) {
    const Language& t = w.words;
    w.text(t(N_("Program bend: the cosine bend, laid out by the automatic method")), 4.2, true,
           MARGIN);
    w.text(
        t(N_("Run bend; at \"Nazwa zbioru wyników:\" type a name for the results file (up to "
             "8 characters), then at \"wybierz opcje - \" the letters of the menu:")));
    if (option_given(BEND_INPUT, st.bend_word, 'c')) {
        w.text(t(N_("option c (\"ilosc przedzialow w czesciach\", the angle steps of the "
                    "parts):")),
               3.6, true);
        w.inputs(BEND_INPUT, st.bend_word, 'c');
    }
    w.text(fill(t(N_("option d (\"dane - rm oraz l\", the data %1):")),
                {option_names(BEND_INPUT, 'd', t)}),
           3.6, true);
    w.inputs(BEND_INPUT, st.bend_word, 'd');
    w.text(t(N_("Enter, option o (\"obliczenia\", the computation), then option k (\"koniec\", "
                "the end).")),
           3.6, true);
    w.text(t(N_("Numbers with a decimal point (1.5), each ended with the Enter key.")), 3.2);
}

}  // namespace

double text_width(const std::string& utf8, double size, bool bold) {
    double em = 0;
    for (std::size_t k = 0; k < utf8.size(); k += char_length(utf8, k)) {
        unsigned char c = static_cast<unsigned char>(utf8[k]);
        if (c >= 32 && c < 127)
            em += ASCII_ADVANCE[c - 32];
        else
            em += c < 0xE0 ? LETTER_ADVANCE : SIGN_ADVANCE;
    }
    return em * size * (bold ? BOLD_WIDER : 1.0);
}

std::vector<Sheet> key_pages(const KeyTables& tables, const std::string& title) {
    std::vector<Sheet> pages;
    if (!tables.channel_labels.empty() && !tables.channel_rows.empty())
        table_pages(pages, tr("Key: channel (the results as in the report)"), title,
                    tables.channel_labels, tables.channel_rows, tables.channel_notes);
    if (!tables.bend_labels.empty() && !tables.bend_rows.empty())
        table_pages(pages, tr("Key: bend (sm, fm, the number of parts, the last part)"), title,
                    tables.bend_labels, tables.bend_rows, tables.bend_notes);
    if (pages.empty()) table_pages(pages, tr("Key"), title, {tr("No."), tr("student")}, {}, {});
    return pages;
}

std::vector<Sheet> handout_pages(const ClassList& list, const std::string& title,
                                 const std::vector<std::string>& marks, const Language& words) {
    std::vector<Sheet> pages;
    // A page that runs past the bottom margin (a name and title of many
    // lines, every option of both programs, the English handout's two lines
    // a value) is laid out again in smaller type, as small as it takes.
    constexpr double SCALES[] = {1, 0.9, 0.8, 0.7, 0.6};
    for (std::size_t k = 0; k < list.students.size(); ++k) {
        const Student& st = list.students[k];
        Sheet s;
        for (double scale : SCALES) {
            s = page(false);
            Writer w{s, MARGIN + 8, words, scale};
            if (!title.empty()) {
                w.text(title, 5, true, MARGIN);
                w.y += 2;  // room for the name's capitals under the title
            }
            w.text(st.name, 6, true, MARGIN);
            if (k < marks.size() && !marks[k].empty())
                w.text(fill(words(N_("Note: %1; ask the teacher for your data.")), {marks[k]}), 3.6,
                       true, MARGIN, Ink::red);
            w.y += 4;
            if (st.channel) {
                channel_handout(w, st);
                w.y += 6;
            }
            if (st.bend) bend_handout(w, st);
            if (w.y <= A4_LONG - MARGIN + 4) break;
        }
        pages.push_back(std::move(s));
    }
    return pages;
}
