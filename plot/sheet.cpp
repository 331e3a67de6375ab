/*
 * Appends the standard pieces of a drawing to the lines and texts of a sheet the caller owns, in
 * millimetres on the page; nothing here writes a file. The dimension and the title block place
 * their texts through add_text. The frame reads the sheet's size when it is called, so that size
 * must be set first.
 */
#include "plot/sheet.h"

#include <charconv>
#include <cmath>

std::string fixed_text(double value, int decimals) {
    char buf[400];
    // Fixed notation never turns to an exponent, and to_chars ignores the locale, so the decimal
    // mark is a point. What does not fit the buffer becomes "?".
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    if (ec != std::errc()) return "?";
    return std::string(buf, end);
}

void add_line(Sheet& sheet, std::vector<PagePoint> points, double width, Ink ink, bool dashed) {
    SheetLine line;
    line.points = std::move(points);
    line.width = width;
    line.ink = ink;
    line.dashed = dashed;
    sheet.lines.push_back(std::move(line));
}

void add_text(Sheet& sheet, PagePoint at, std::string text, double size, double align,
              bool middle, bool bold, double angle) {
    SheetText t;
    t.at = at;
    t.text = std::move(text);
    t.size = size;
    t.align = align;
    t.middle = middle;
    t.bold = bold;
    t.angle = angle;
    sheet.texts.push_back(std::move(t));
}

void add_dimension(Sheet& sheet, PagePoint a, PagePoint b, const std::string& text,
                   double offset) {
    SheetLine line;
    line.points = {a, b};
    line.width = 0.18;
    line.arrow_start = line.arrow_end = true;
    sheet.lines.push_back(std::move(line));

    double dx = b.x - a.x, dy = b.y - a.y;
    double len = std::hypot(dx, dy);
    // The line is already on the sheet, so a zero length loses only the label, and the division
    // below never meets 0.
    if (len == 0 || text.empty()) return;
    dx /= len, dy /= len;
    // The left of the direction a -> b as seen on the page (y downwards).
    double nx = dy, ny = -dx;
    const double size = 2.5;
    // On the right of a -> b the capitals rise towards the line, so the baseline goes further out
    // by 0.72 * 2.5 = 1.8 mm: an offset of -1 becomes -2.8.
    double away = offset >= 0 ? offset : offset - 0.72 * size;
    PagePoint at{(a.x + b.x) / 2 + nx * away, (a.y + b.y) / 2 + ny * away};
    // Page y grows downwards, so dy is negated: straight up the page, dy = -1, gives 90 degrees.
    double angle = std::atan2(-dy, dx) * 180.0 / 3.14159265358979323846;
    add_text(sheet, at, text, size, 0.5, false, false, angle);
}

void add_frame(Sheet& sheet) {
    SheetLine frame;
    frame.points = {{10, 10}, {sheet.width - 10, 10}, {sheet.width - 10, sheet.height - 10},
                    {10, sheet.height - 10}};
    frame.closed = true;
    frame.width = 0.5;
    sheet.lines.push_back(std::move(frame));
}

namespace {
constexpr double ROW = 6.5;  // mm
}

double title_block_height(std::size_t rows) { return ROW * static_cast<double>(rows); }

// The corner given is the bottom right one: with (287, 200), width 100 and three rows the block is
// 19.5 mm high and the top left returned is (187, 180.5).
PagePoint add_title_block(Sheet& sheet, PagePoint corner, double width,
                          const std::vector<std::string>& rows) {
    double height = title_block_height(rows.size());
    PagePoint top_left{corner.x - width, corner.y - height};
    SheetLine box;
    box.points = {top_left, {corner.x, top_left.y}, corner, {top_left.x, corner.y}};
    box.closed = true;
    box.width = 0.5;
    sheet.lines.push_back(std::move(box));
    for (std::size_t k = 0; k < rows.size(); ++k) {
        double top = top_left.y + ROW * static_cast<double>(k);
        if (k > 0) add_line(sheet, {{top_left.x, top}, {corner.x, top}}, k == 1 ? 0.35 : 0.18);
        add_text(sheet, {top_left.x + 2.5, top + ROW / 2}, rows[k], k == 0 ? 3.2 : 2.7, 0, true,
                 k == 0);
    }
    return top_left;
}
