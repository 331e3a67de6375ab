#include "kit/pages.h"

#include <algorithm>

namespace {

// A4 on its side for the tables, upright for the handouts (mm).
constexpr double A4_LONG = 297, A4_SHORT = 210;
constexpr double MARGIN = 15;
// The mean advance of DejaVu Sans, the face of the renderer, in font
// heights: enough for digits (0.636) and most letters.
constexpr double ADVANCE = 0.64;

std::size_t columns_of(const std::string& utf8) {
    std::size_t n = 0;
    for (unsigned char c : utf8) n += (c & 0xC0) != 0x80;
    return n;
}

Sheet page(bool landscape) {
    Sheet s;
    s.width = landscape ? A4_LONG : A4_SHORT;
    s.height = landscape ? A4_SHORT : A4_LONG;
    s.paper = "A4";
    return s;
}

// One table over as many pages as it takes: the title, the header in bold,
// a rule, the rows; the numbers right-aligned in their columns.
void table_pages(std::vector<Sheet>& pages, const std::string& heading, const std::string& title,
                 const std::vector<std::string>& header,
                 const std::vector<std::vector<std::string>>& rows) {
    std::size_t n = header.size();
    std::vector<std::size_t> chars(n, 0);
    for (std::size_t k = 0; k < n; ++k) chars[k] = columns_of(header[k]);
    for (const auto& row : rows)
        for (std::size_t k = 0; k < n && k < row.size(); ++k)
            chars[k] = std::max(chars[k], columns_of(row[k]));
    double size = 3.2;  // mm
    const double gap = 4;
    double usable = A4_LONG - 2 * MARGIN;
    auto width = [&](double s) {
        double w = 0;
        for (std::size_t c : chars) w += static_cast<double>(c) * ADVANCE * s + gap;
        return w;
    };
    while (size > 1.6 && width(size) > usable) size -= 0.1;
    const double line = size * 1.7;
    double top = MARGIN + 18;
    std::size_t per_page = static_cast<std::size_t>((A4_SHORT - top - MARGIN - 8) / line);
    std::size_t page_count = std::max<std::size_t>(1, (rows.size() + per_page - 1) / per_page);
    for (std::size_t p = 0; p < page_count; ++p) {
        Sheet s = page(true);
        add_text(s, {.at = {MARGIN, MARGIN + 5}, .text = heading, .size = 5, .bold = true});
        if (!title.empty()) add_text(s, {.at = {MARGIN, MARGIN + 12}, .text = title, .size = 3.5});
        if (page_count > 1)
            add_text(
                s, {.at = {A4_LONG - MARGIN, A4_SHORT - MARGIN + 4},
                    .text = "strona " + std::to_string(p + 1) + " z " + std::to_string(page_count),
                    .size = 2.8,
                    .align = TextAlign::end});
        auto put_row = [&](const std::vector<std::string>& cells, double y, bool bold) {
            double x = MARGIN;
            for (std::size_t k = 0; k < n; ++k) {
                double w = static_cast<double>(chars[k]) * ADVANCE * size;
                // The row number and the name read from the left, the numbers from the right.
                bool left = k == 1;
                std::string text = k < cells.size() ? cells[k] : "";
                add_text(s, {.at = {left ? x : x + w, y},
                             .text = text,
                             .size = size,
                             .align = left ? TextAlign::start : TextAlign::end,
                             .bold = bold});
                x += w + gap;
            }
        };
        double y = top;
        put_row(header, y, true);
        add_line(s, {.points = {{MARGIN, y + line * 0.35},
                                {MARGIN + width(size) - gap, y + line * 0.35}},
                     .width = 0.3});
        std::size_t from = p * per_page, to = std::min(rows.size(), from + per_page);
        for (std::size_t r = from; r < to; ++r) {
            y += line;
            put_row(rows[r], y, false);
        }
        if (rows.empty())
            add_text(s, {.at = {MARGIN, y + line}, .text = "(brak wierszy)", .size = size});
        pages.push_back(std::move(s));
    }
}

// One exercise on a handout: the program, then each option with the values
// to type at its prompts, in their order and units (the programs' tables of
// values give the words and units).
struct Writer {
    Sheet& s;
    double y;
    void text(const std::string& t, double size = 3.6, bool bold = false, double x = MARGIN + 5) {
        add_text(s, {.at = {x, y}, .text = t, .size = size, .bold = bold});
        y += size * 1.65;
    }
    // A value to type: the prompt's words, its name and the value, aligned.
    void value(const std::string& label, const std::string& name, const std::string& unit,
               const std::string& word) {
        const double size = 3.4;
        add_text(s, {.at = {MARGIN + 12, y}, .text = label, .size = size});
        if (!name.empty())
            add_text(s, {.at = {MARGIN + 128, y},
                         .text = name + " =",
                         .size = size,
                         .align = TextAlign::end});
        add_text(s, {.at = {MARGIN + 131, y}, .text = word, .size = size, .bold = true});
        if (!unit.empty()) add_text(s, {.at = {MARGIN + 160, y}, .text = unit, .size = size});
        y += size * 1.7;
    }
    // A value of a program's table: its label, name and unit as typed, and
    // the word (the program's default where the row gives none).
    template <class Row>
    void input(const Row& row, const std::string& word) {
        value(std::string(row.label), std::string(row.column), std::string(row.typed_unit),
              word.empty() ? std::string(row.default_word) : word);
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

void channel_handout(Writer& w, const Student& st) {
    w.text("Program channel: przekrój normalny koryta regulowanego", 4.2, true, MARGIN);
    w.text("Uruchom: channel  i podaj nazwę zbioru wyników (do 8 znaków), potem opcje menu:");
    if (option_given(CHANNEL_INPUT, st.channel_word, 'p')) {
        w.text("opcja p (dane " + option_input_names(CHANNEL_INPUT, 'p', ", ") + "):", 3.6, true);
        w.inputs(CHANNEL_INPUT, st.channel_word, 'p');
    }
    if (option_given(CHANNEL_INPUT, st.channel_word, 'b')) {
        w.text("opcja b (założenie " + option_input_names(CHANNEL_INPUT, 'b', ", ") + "):", 3.6,
               true);
        w.inputs(CHANNEL_INPUT, st.channel_word, 'b');
    }
    w.text("opcja d (dane główne):", 3.6, true);
    w.value("Nazwisko studenta", "", "", st.name);
    w.inputs(CHANNEL_INPUT, st.channel_word, 'd');
    w.text("opcja o (obliczenia), Enter, potem opcja k (koniec).", 3.6, true);
    w.text("Liczby z kropką dziesiętną (1.5), każda zakończona klawiszem Enter.", 3.2);
}

void bend_handout(Writer& w, const Student& st) {
    w.text("Program bend: łuk kosinusoidalny, metoda automatyczna", 4.2, true, MARGIN);
    w.text("Uruchom: bend  i podaj nazwę zbioru wyników (do 8 znaków), potem opcje menu:");
    if (option_given(BEND_INPUT, st.bend_word, 'c')) {
        w.text("opcja c (ilość przedziałów):", 3.6, true);
        w.inputs(BEND_INPUT, st.bend_word, 'c');
    }
    w.text("opcja d (dane " + option_input_names(BEND_INPUT, 'd', " oraz ") + "):", 3.6, true);
    w.inputs(BEND_INPUT, st.bend_word, 'd');
    w.text("Enter, opcja o (obliczenia), potem opcja k (koniec).", 3.6, true);
    w.text("Liczby z kropką dziesiętną (1.5), każda zakończona klawiszem Enter.", 3.2);
}

}  // namespace

std::vector<Sheet> key_pages(const KeyTables& tables, const std::string& title) {
    std::vector<Sheet> pages;
    if (!tables.channel_header.empty() && !tables.channel_rows.empty())
        table_pages(pages, "Klucz: channel (wyniki jak w raporcie)", title, tables.channel_header,
                    tables.channel_rows);
    if (!tables.bend_header.empty() && !tables.bend_rows.empty())
        table_pages(pages, "Klucz: bend (sm, fm, liczba części, ostatnia część)", title,
                    tables.bend_header, tables.bend_rows);
    if (pages.empty()) table_pages(pages, "Klucz", title, {"row", "student"}, {});
    return pages;
}

std::vector<Sheet> handout_pages(const ClassList& list, const std::string& title) {
    std::vector<Sheet> pages;
    for (const Student& st : list.students) {
        Sheet s = page(false);
        Writer w{s, MARGIN + 8};
        if (!title.empty()) w.text(title, 5, true, MARGIN);
        w.text(st.name, 6, true, MARGIN);
        w.y += 4;
        if (st.channel) {
            channel_handout(w, st);
            w.y += 6;
        }
        if (st.bend) bend_handout(w, st);
        pages.push_back(std::move(s));
    }
    return pages;
}
