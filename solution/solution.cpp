// The worked solution from a report's bytes, and its two writers: the
// page's HTML and the A4 sheets of the PDF.  Both show the lines of
// solution_lines, so that the page and the paper say the same.
#include "solution/solution.h"

#include <algorithm>
#include <cmath>

#include "plot/drawn_text.h"
#include "plot/svg_writer.h"
#include "runtime/decimal_text.h"
#include "solution/bend_solution.h"
#include "solution/channel_solution.h"
#include "solution/formula_svg.h"
#include "solution/shown.h"
#include "solution/texts.h"

namespace {

using T = SolutionText;

SolutionItem titled(ItemKind kind, std::string text) {
    SolutionItem item;
    item.kind = kind;
    item.text = std::move(text);
    return item;
}

// The quantity's line: "B = 68.56 m (w raporcie: 68.56)".
std::string quantity_line(const SolutionItem& q) {
    // Without a value there is no line at all. The three writers test the value before they call,
    // so the empty string never becomes an empty line of the output.
    if (q.value.empty()) return {};
    std::string line = q.symbol;
    if (!q.value.empty()) line += " = " + q.value + (q.unit.empty() ? "" : " " + q.unit);
    // The mark of a difference stands inside the brackets, so it shows only beside a printed
    // value.
    if (!q.printed.empty())
        line += " (" + solution_text(T::printed_label) + ": " + q.printed +
                (q.printed_differs ? ", " + solution_text(T::differs) : "") + ")";
    return line;
}

std::string numbers_line(const SolutionItem& q) {
    return q.numbers.empty() ? std::string() : solution_text(T::numbers_label) + ": " + q.numbers;
}

// The typeset formula inline, its em the text's about it, read aloud as its
// plain text.  number keeps the ids of its glyphs apart from the others'.
// Where this build carries no typeset formulas (the page's plot.js: the
// page has them in formulas.js), the block holds the TeX and the text for
// the page to put the same picture in.
std::string formula_html(std::string_view tex, int number) {
    // Escaped once here and put into two attributes below, data-label and aria-label; escaping it
    // again there would show the entities themselves to the reader.
    std::string text = markup_escaped(formula_text(tex));
    std::string out = "<div class=\"formula\" data-tex=\"" + markup_escaped(tex) +
                      "\" data-label=\"" + text + "\">";
    if (const TypesetFormula* f = typeset_formula(tex)) {
        char buf[DECIMAL_TEXT_MAX];
        // Formula measures are in thousandths of an em: a width of 2500 becomes "2.500em", so the
        // picture grows and shrinks with the text around it.
        auto em = [&](double units) {
            int n = decimal_fixed(buf, units / 1000, 3);
            return std::string(buf, static_cast<std::size_t>(n > 0 ? n : 0)) + "em";
        };
        out +=
            "<svg xmlns=\"http://www.w3.org/2000/svg\" "
            "xmlns:xlink=\"http://www.w3.org/1999/xlink\" role=\"img\" aria-label=\"" +
            text + "\" width=\"" + em(f->width) + "\" height=\"" + em(f->height) + "\" viewBox=\"" +
            formula_view_box(*f) + "\">" +
            formula_svg_content(*f, "f" + std::to_string(number) + "-") + "</svg>";
    }
    return out + "</div>";
}

// --- plots -----------------------------------------------------------------

std::string tick_text(double value, double step) {
    int decimals = 0;
    // Counts how often the step must be multiplied by ten to reach 1: 0.05 goes to 0.5 and 5, so
    // two decimals; 0.2 needs one and 20 none. The bound 0.999 forgives rounding in the products,
    // and the limit of 10 ends the loop for a tiny step.
    for (double s = step; s < 0.999 && decimals < 10; s *= 10) ++decimals;
    char buf[DECIMAL_TEXT_MAX];
    int n = decimal_fixed(buf, value, decimals);
    return n > 0 ? std::string(buf, static_cast<std::size_t>(n)) : "?";
}

// A round step that divides the span into about n parts.
double round_step(double span, int n) {
    // Written as a negation so that a NaN span ends here too, along with zero and negative ones;
    // the logarithm below needs a number above zero.
    if (!(span > 0)) return 1;
    double raw = span / n;
    // p is the power of ten at or just below the raw step, and the first of 1, 2, 5, 10 times p
    // that reaches raw is taken. A span of 12 in 5 parts gives raw 2.4, p = 1 and the step 5; a
    // span of 37 gives raw 7.4 and the step 10.
    double p = std::pow(10.0, std::floor(std::log10(raw)));
    for (double f : {1.0, 2.0, 5.0, 10.0})
        if (f * p >= raw) return f * p;
    // Reached when rounding in the logarithm or the power leaves p a shade low, so that even 10 *
    // p falls short of raw.
    return 10 * p;
}

// Draws the plot into the box at (x, y), w by h mm, on the sheet.
void draw_plot(Sheet& sheet, const SolutionPlot& plot, double x, double y, double w, double h) {
    // The bounds start inside out, so the first point sets all four. If x0 is still above x1 after
    // the loop there were no points, and nothing is drawn, not even the axes.
    double x0 = 1e300, x1 = -1e300, y0 = 1e300, y1 = -1e300;
    // On a logarithmic axis y0 and y1 hold exponents, not values, so the y values of such a plot
    // have to be above zero. Below, py takes a value and applies the logarithm itself, while pyl
    // takes a level already in the axis's units; mixing them up would take the logarithm twice.
    auto yv = [&](double v) { return plot.log_y ? std::log10(v) : v; };
    for (const PlotSeries& s : plot.series)
        for (std::size_t k = 0; k < s.x.size(); ++k) {
            // Points are paired by index over x, so a series needs at least as many y as x.
            x0 = std::min(x0, s.x[k]), x1 = std::max(x1, s.x[k]);
            y0 = std::min(y0, yv(s.y[k])), y1 = std::max(y1, yv(s.y[k]));
        }
    if (x0 > x1) return;
    // Widens the axis to whole decades: values from 0.03 to 40 have logarithms of about -1.5 and
    // 1.6, so the axis runs from -2 to 2. The tick loop below counts whole exponents from y0 and
    // relies on this.
    if (plot.log_y) y0 = std::floor(y0), y1 = std::ceil(y1);
    // A span of zero would make the scales divide by zero, so it is widened by 1 to each side.
    // This comes after the rounding to decades, which leaves a zero span when all values are the
    // same power of ten.
    if (x1 - x0 == 0) x0 -= 1, x1 += 1;
    if (y1 - y0 == 0) y0 -= 1, y1 += 1;
    // The frame of the axes, room left for the tick texts and the legend.
    const double left = x + 16, right = x + w - 4, top = y + 4, bottom = y + h - 10;
    double sx = (right - left) / (x1 - x0), sy = (bottom - top) / (y1 - y0);
    // The smaller scale lets the plan fit both ways. One axis then stops short of the box, which
    // is why the frame is drawn to right_end and top_end, computed from the scales, and not to
    // right and top.
    if (plot.equal_scale) {
        double s = std::min(sx, sy);
        sx = sy = s;
    }
    auto px = [&](double v) { return left + (v - x0) * sx; };
    // The sheet's y grows downwards, so heights are subtracted from the bottom.
    auto py = [&](double v) { return bottom - (yv(v) - y0) * sy; };
    auto pyl = [&](double level) { return bottom - (level - y0) * sy; };
    const double right_end = left + (x1 - x0) * sx, top_end = bottom - (y1 - y0) * sy;
    sheet.lines.push_back({{{left, top_end}, {left, bottom}, {right_end, bottom}}, 0.25});
    // Ticks.
    double xs = round_step(x1 - x0, 5);
    // Starts at the first multiple of the step not below x0: from x0 = 3 with step 5 the first
    // tick is 5. The small allowance keeps the last tick when repeated addition lands just above
    // x1.
    for (double t = std::ceil(x0 / xs) * xs; t <= x1 + xs * 1e-9; t += xs) {
        sheet.lines.push_back({{{px(t), bottom}, {px(t), bottom + 1}}, 0.2});
        sheet.texts.push_back({{px(t), bottom + 4}, tick_text(t, xs), 2.5, TextAlign::middle});
    }
    if (plot.log_y) {
        for (double e = y0; e <= y1; e += 1) {
            sheet.lines.push_back({{{left - 1, pyl(e)}, {left, pyl(e)}}, 0.2});
            sheet.texts.push_back(
                {{left - 1.5, pyl(e)}, "10^" + tick_text(e, 1), 2.5, TextAlign::end, true});
        }
    } else {
        double ys = round_step(y1 - y0, 5);
        for (double t = std::ceil(y0 / ys) * ys; t <= y1 + ys * 1e-9; t += ys) {
            sheet.lines.push_back({{{left - 1, pyl(t)}, {left, pyl(t)}}, 0.2});
            sheet.texts.push_back(
                {{left - 1.5, pyl(t)}, tick_text(t, ys), 2.5, TextAlign::end, true});
        }
    }
    sheet.texts.push_back({{right_end, bottom + 8}, plot.x_axis, 2.5, TextAlign::end});
    sheet.texts.push_back({{left + 1, top_end + 1}, plot.y_axis, 2.5, TextAlign::start});
    // The series and the legend.
    double legend_y = top_end + 5;
    // Each labelled series takes one legend row of 4 mm, from the top down; an unlabelled one
    // takes no row. The rows hang on the right edge of the box, not on the end of the x axis.
    for (const PlotSeries& s : plot.series) {
        std::vector<PagePoint> points;
        for (std::size_t k = 0; k < s.x.size(); ++k) points.push_back({px(s.x[k]), py(s.y[k])});
        if (s.line && points.size() > 1) sheet.lines.push_back({points, 0.35, s.ink});
        if (s.marks)
            for (const PagePoint& p : points) sheet.dots.push_back({p, 0.6, true, s.ink});
        if (!s.label.empty()) {
            sheet.lines.push_back(
                {{{right - 30, legend_y - 1}, {right - 24, legend_y - 1}}, 0.6, s.ink});
            sheet.texts.push_back({{right - 22, legend_y}, s.label, 2.5});
            legend_y += 4;
        }
    }
}

// In mm, for the page's figure and the paper alike, so both writers draw a plot in a box of the
// same size.
constexpr double PLOT_HEIGHT = 70;

// --- the A4 pages --------------------------------------------------------------

constexpr double PAGE_W = 210, PAGE_H = 297, MARGIN = 15;
// The em of the typeset formulas, mm: a little above the text's 3.2 mm, as
// a formula's letters are set smaller than its em.
constexpr double FORMULA_EM = 4.2;

// How many characters of a text of this size fit on a line: the mean
// advance of the sans-serif face is about half its height.
std::size_t line_chars(double size, double width) {
    // The fraction is cut off: text of 3.2 mm on the full 180 mm line gives 180 / 1.664, so 108
    // characters.
    return static_cast<std::size_t>(width / (size * 0.52));
}

// UTF-8 text cut into lines at blanks, each at most n characters.
std::vector<std::string> wrapped(const std::string& text, std::size_t n) {
    // Bytes gather in word until a blank or the end of the text flushes it to the line. Runs of
    // blanks thus shrink to one, an empty text gives no lines, and a word longer than n stands
    // uncut on a line of its own.
    std::vector<std::string> lines;
    std::string line, word;
    std::size_t line_len = 0, word_len = 0;
    auto flush_word = [&] {
        if (word.empty()) return;
        // The 1 is the blank between the words: 5 characters and a word of 4 just fit n = 10.
        if (line_len > 0 && line_len + 1 + word_len > n) {
            lines.push_back(line);
            line.clear();
            line_len = 0;
        }
        if (line_len > 0) line += ' ', ++line_len;
        line += word;
        line_len += word_len;
        word.clear();
        word_len = 0;
    };
    for (unsigned char c : text) {
        if (c == ' ') {
            flush_word();
            continue;
        }
        word += static_cast<char>(c);
        // Continuation bytes of UTF-8 (binary 10xxxxxx) are not counted, so "θ", two bytes long,
        // counts as one character.
        if ((c & 0xC0) != 0x80) ++word_len;
    }
    flush_word();
    if (!line.empty()) lines.push_back(line);
    return lines;
}

// The sheets being filled, with y as the cursor in mm from the top of the last one. The list
// starts empty, so room has to be called before sheets.back() is used, and y read only after it,
// since room may move it to a new page.
struct Pages {
    std::vector<Sheet> sheets;
    double y = PAGE_H;  // past the end: a new page before the first line
    void room(double h) {
        // The last usable y is 282: at y = 270 a block of 12 still fits and one of 14 opens a new
        // sheet. A block taller than a page is not split; it gets a fresh sheet and runs past the
        // margin.
        if (y + h <= PAGE_H - MARGIN) return;
        Sheet s;
        s.width = PAGE_W;
        s.height = PAGE_H;
        s.paper = "A4";
        sheets.push_back(s);
        y = MARGIN;
    }
    // The typeset formula, its em FORMULA_EM high, narrowed to the line
    // where it is longer.
    void formula(std::string_view tex) {
        const TypesetFormula* f = typeset_formula(tex);
        // A formula with no typeset form leaves no gap: y stays where it was.
        if (!f) return;
        SheetPicture p;
        // 1000 units are one em of 4.2 mm: a width of 20000 gives 84 mm, while 50000 would give
        // 210 mm and is held to the 180 mm between the margins. The height is asked for only once
        // the width and the view box are set.
        p.width = std::min(f->width / 1000 * FORMULA_EM, PAGE_W - 2 * MARGIN);
        p.view_x = f->min_x, p.view_y = f->min_y;
        p.view_width = f->width, p.view_height = f->height;
        p.content = formula_svg_content(*f, "g-");
        formula_shapes(*f, p.shapes, p.rects);
        double h = picture_height(p);
        // The 2 mm are the air around the picture, one above it and one below.
        room(h + 2);
        p.at = {MARGIN, y + 1};
        y += h + 2;
        sheets.back().pictures.push_back(std::move(p));
    }
    void text(const std::string& t, double size, bool bold = false, Ink ink = Ink::black,
              double indent = 0) {
        for (const std::string& line : wrapped(t, line_chars(size, PAGE_W - 2 * MARGIN - indent))) {
            // Room is asked line by line, so a long paragraph may run on over a page break. y
            // moves down first because the text is placed at the foot of its line.
            room(size * 1.45);
            y += size * 1.45;
            SheetText st{{MARGIN + indent, y}, line, size};
            st.bold = bold;
            st.ink = ink;
            sheets.back().texts.push_back(st);
        }
    }
};

}  // namespace

namespace {

// One design of a report, numbered as the solution numbers it: channel's
// designs in the report's order, then its data without results; bend's
// layouts.
struct DesignOf {
    int line = 0;
    const ChannelDesign* design = nullptr;
    const ChannelDataSection* data = nullptr;
    const BendLayout* layout = nullptr;
};

// In each entry exactly one of the three pointers is set, and solution_of_report chooses by it.
// They point into r, so the report must outlive the list. A design's number is its place here plus
// one, whatever its line.
std::vector<DesignOf> designs_of(const Report& r) {
    std::vector<DesignOf> all;
    if (r.kind == ReportKind::channel) {
        for (const ChannelDesign& design : r.designs) all.push_back({design.data.line, &design});
        for (const ChannelDataSection& data : r.undrawn_data)
            all.push_back({data.line, nullptr, &data});
    } else {
        for (const BendLayout& layout : r.layouts)
            all.push_back({layout.line, nullptr, nullptr, &layout});
    }
    return all;
}

// The number of the latest design: the one that stands last in the report.
int latest_of(const std::vector<DesignOf>& all) {
    int latest = 0;
    for (std::size_t k = 0; k < all.size(); ++k)
        if (latest == 0 || all[k].line > all[static_cast<std::size_t>(latest - 1)].line)
            latest = static_cast<int>(k + 1);
    return latest;
}

}  // namespace

Solution solution_of_report(std::string_view bytes, std::string_view name, int designs) {
    Solution s;
    ReportReading reading = read_report(bytes);
    if (!reading.ok) {
        s.error = reading.error;
        return s;
    }
    const Report& r = reading.report;
    std::string shown = drawn_text(name);
    bool channel = r.kind == ReportKind::channel;
    s.items.push_back(
        titled(ItemKind::title, solution_text(channel ? T::channel_title : T::bend_title)));
    s.items.push_back(titled(ItemKind::text, solution_text(T::from_report, {shown})));
    std::vector<DesignOf> all = designs_of(r);
    // For a report without designs latest_of gives 0, the same as EVERY_DESIGN, but the loop then
    // has nothing to walk. A number beyond the list picks nothing: the solution is still ok and
    // holds only its title and first paragraph.
    int wanted = designs == LATEST_DESIGN ? latest_of(all) : designs;
    for (std::size_t k = 0; k < all.size(); ++k) {
        int number = static_cast<int>(k + 1);
        // Skipped designs are counted too, so a design shown alone keeps the number it has among
        // all of them.
        if (wanted != EVERY_DESIGN && number != wanted) continue;
        const DesignOf& d = all[k];
        if (d.layout)
            bend_items(*d.layout, number, s.items);
        else if (d.design)
            channel_items(d.design->data, &d.design->results, number, s.items);
        else
            channel_items(*d.data, nullptr, number, s.items);
    }
    s.ok = true;
    return s;
}

SolutionDesigns solution_designs(std::string_view bytes) {
    SolutionDesigns out;
    ReportReading reading = read_report(bytes);
    if (!reading.ok) return out;
    // The same list as in solution_of_report, so a heading's place plus one can be passed there as
    // the design to show.
    std::vector<DesignOf> all = designs_of(reading.report);
    for (std::size_t k = 0; k < all.size(); ++k)
        out.headings.push_back(solution_text(
            T::design_heading, {whole_text(static_cast<long>(k + 1)), whole_text(all[k].line)}));
    out.latest = latest_of(all);
    return out;
}

std::string solution_output(const std::string& report) {
    std::string stem = report;
    if (stem.size() >= 4) {
        std::string last = stem.substr(stem.size() - 4);
        bool txt = true;
        // Setting the bit 0x20 turns ASCII capitals into small letters and leaves the dot as it
        // is, so "R.TXT" gives "R-solution.pdf". Another ending is kept: "r.csv" gives
        // "r.csv-solution.pdf".
        for (std::size_t k = 0; k < 4; ++k) txt = txt && (last[k] | 0x20) == ".txt"[k];
        if (txt) stem.resize(stem.size() - 4);
    }
    return stem + "-solution.pdf";
}

std::vector<std::string> solution_lines(const Solution& s) {
    std::vector<std::string> lines;
    for (const SolutionItem& item : s.items) {
        switch (item.kind) {
        case ItemKind::title:
        case ItemKind::heading:
        case ItemKind::text:
        case ItemKind::plot:
            if (!item.text.empty()) lines.push_back(item.text);
            break;
        case ItemKind::quantity:
            if (!item.value.empty()) lines.push_back(quantity_line(item));
            if (!item.numbers.empty()) lines.push_back(numbers_line(item));
            break;
        case ItemKind::table: {
            std::string head;
            // The blank goes in only once the line holds something, so empty cells at the start
            // leave no blanks before the first word.
            for (const std::string& c : item.columns) head += (head.empty() ? "" : " ") + c;
            lines.push_back(head);
            for (const auto& row : item.rows) {
                std::string line;
                for (const std::string& c : row) line += (line.empty() ? "" : " ") + c;
                lines.push_back(line);
            }
            break;
        }
        }
    }
    return lines;
}

std::string solution_html(const Solution& s) {
    std::string out = "<div class=\"solution\">";
    // Both counters run over the whole output: formulas keeps the glyph ids of different formulas
    // apart, and designs numbers the section ids and tells whether a section is open.
    int formulas = 0, designs = 0;
    for (const SolutionItem& item : s.items) {
        switch (item.kind) {
        case ItemKind::title: out += "<h2>" + markup_escaped(item.text) + "</h2>"; break;
        case ItemKind::heading:
            if (item.design) {
                // A design's section, named by its heading; the headings of
                // its parts one level down.
                std::string id = "solution-design-" + std::to_string(++designs);
                // A new design first closes the section of the one before it; the last section is
                // closed after the loop. Items before the first design stand outside any section.
                out += std::string(designs > 1 ? "</section>" : "") +
                       "<section class=\"design\" aria-labelledby=\"" + id + "\"><h3 id=\"" + id +
                       "\">" + markup_escaped(item.text) + "</h3>";
            } else {
                out += "<h4>" + markup_escaped(item.text) + "</h4>";
            }
            break;
        case ItemKind::text: out += "<p>" + markup_escaped(item.text) + "</p>"; break;
        case ItemKind::quantity:
            out += "<div class=\"quantity\">";
            if (!item.tex.empty()) out += formula_html(item.tex, ++formulas);
            if (!item.value.empty())
                out += "<div class=\"value" + std::string(item.printed_differs ? " differs" : "") +
                       "\">" + markup_escaped(quantity_line(item)) + "</div>";
            if (!item.numbers.empty())
                out += "<div class=\"numbers\">" + markup_escaped(numbers_line(item)) + "</div>";
            out += "</div>";
            break;
        case ItemKind::table:
            out += "<table><thead><tr>";
            for (const std::string& c : item.columns) out += "<th>" + markup_escaped(c) + "</th>";
            out += "</tr></thead><tbody>";
            for (const auto& row : item.rows) {
                out += "<tr>";
                for (const std::string& c : row) out += "<td>" + markup_escaped(c) + "</td>";
                out += "</tr>";
            }
            out += "</tbody></table>";
            break;
        case ItemKind::plot: {
            if (!item.text.empty())
                out += "<p class=\"plot-title\">" + markup_escaped(item.text) + "</p>";
            // Each figure is a sheet of its own, as wide as the paper between its margins, so the
            // plot is drawn from (0, 0).
            Sheet sheet;
            sheet.width = PAGE_W - 2 * MARGIN;
            sheet.height = PLOT_HEIGHT;
            draw_plot(sheet, item.plot, 0, 0, sheet.width, sheet.height);
            out += "<figure class=\"plot\">" + svg_of_sheet(sheet) + "</figure>";
            break;
        }
        }
    }
    if (designs > 0) out += "</section>";
    out += "</div>";
    return out;
}

std::vector<Sheet> solution_sheets(const Solution& s) {
    Pages pages;
    for (const SolutionItem& item : s.items) {
        switch (item.kind) {
        case ItemKind::title:
            pages.text(item.text, 5.5, true);
            pages.y += 2;
            break;
        case ItemKind::heading:
            // A heading of one line takes 3 + 4.2 · 1.45, about 9.1 mm, and a line of text 4.64
            // mm: together they fit in 14, so a heading is not left at the foot of a page with its
            // text on the next.
            pages.room(14);
            pages.y += 3;
            pages.text(item.text, 4.2, true);
            break;
        case ItemKind::text: pages.text(item.text, 3.2); break;
        case ItemKind::quantity:
            // Keeps the start of the quantity off the very foot of a page; its formula and lines
            // still ask for their own room, so a tall one can go over the break.
            pages.room(12);
            if (!item.tex.empty()) pages.formula(item.tex);
            if (!item.value.empty())
                pages.text(quantity_line(item), 3.2, true,
                           item.printed_differs ? Ink::red : Ink::black, 4);
            if (!item.numbers.empty()) pages.text(numbers_line(item), 2.8, false, Ink::grey, 4);
            pages.y += 1;
            break;
        case ItemKind::table: {
            // Each column as wide as its longest text asks, the widths
            // shared out over the line; a row of heads, then the rows.
            auto chars = [](const std::string& t) {
                std::size_t n = 0;
                for (unsigned char c : t) n += (c & 0xC0) != 0x80;
                return static_cast<double>(n);
            };
            // The right edge of each column, first in characters with 2 added as a gap, then
            // scaled to mm. Columns of 3 and 5 characters end at 5 and 12, and on the 180 mm line
            // at 75 and 180.
            std::vector<double> ends(item.columns.size(), 0);
            double total = 0;
            for (std::size_t c = 0; c < item.columns.size(); ++c) {
                double w = chars(item.columns[c]);
                for (const auto& r : item.rows)
                    if (c < r.size()) w = std::max(w, chars(r[c]));
                total += w + 2;
                ends[c] = total;
            }
            for (double& e : ends) e *= (PAGE_W - 2 * MARGIN) / std::max(total, 1.0);
            auto row = [&](const std::vector<std::string>& cells, bool bold) {
                pages.room(4.2);
                pages.y += 4.2;
                // A row may be shorter than the row of heads; cells beyond the last head have no
                // column and are not drawn.
                for (std::size_t c = 0; c < cells.size() && c < ends.size(); ++c) {
                    SheetText st{{MARGIN + ends[c] - 1, pages.y}, cells[c], 2.8, TextAlign::end};
                    st.bold = bold;
                    pages.sheets.back().texts.push_back(st);
                }
            };
            // The heads are drawn once; a table that runs on to another page continues there
            // without them.
            row(item.columns, true);
            for (const auto& r : item.rows) row(r, false);
            pages.y += 2;
            break;
        }
        case ItemKind::plot:
            // Asks for the plot and its title together, as draw_plot asks for no room itself: a
            // title of one line takes 4.64 of the 8 mm, so both land on the same sheet.
            pages.room(PLOT_HEIGHT + 8);
            if (!item.text.empty()) pages.text(item.text, 3.2, true);
            draw_plot(pages.sheets.back(), item.plot, MARGIN, pages.y, PAGE_W - 2 * MARGIN,
                      PLOT_HEIGHT);
            pages.y += PLOT_HEIGHT;
            break;
        }
    }
    return pages.sheets;
}
