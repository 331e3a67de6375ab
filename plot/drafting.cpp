// Drafting on a sheet (plot/drafting.h): lines, texts, dimensions, the frame
// and the title block.
#include "plot/drafting.h"

#include <cmath>
#include <utility>

// Builds drawings by appending lines and texts to a Sheet, in millimetres with y growing
// downwards. Dimensions, the frame and the title block are all composed from the two basic
// appends. Nothing already on the sheet is changed, so pieces keep the order of the calls.
void add_line(Sheet& sheet, SheetLine line) { sheet.lines.push_back(std::move(line)); }

void add_text(Sheet& sheet, SheetText text) { sheet.texts.push_back(std::move(text)); }

void add_dimension(Sheet& sheet, const Dimension& d) {
    PagePoint a = d.from, b = d.to;
    add_line(sheet, {.points = {a, b}, .width = 0.18, .arrow_start = true, .arrow_end = true});

    double dx = b.x - a.x, dy = b.y - a.y;
    double len = std::hypot(dx, dy);
    // Two equal points give no direction, and dividing by len would put NaN into the text's place
    // and angle.
    if (len == 0 || d.text.empty()) return;
    dx /= len, dy /= len;
    // The left of the direction a -> b as seen on the page (y downwards).
    double nx = dy, ny = -dx;
    const double size = 2.5;
    // Text read from a to b rises to the left. On the right side it would grow back towards the
    // line, so its base moves out by 0.72 * 2.5 = 1.8 mm: an offset of -1.5 becomes -3.3.
    double away = d.offset >= 0 ? d.offset : d.offset - 0.72 * size;
    PagePoint at{(a.x + b.x) / 2 + nx * away, (a.y + b.y) / 2 + ny * away};
    // The sign of dy is turned because page y runs downwards: a line straight up the page gives 90
    // degrees.
    double angle = std::atan2(-dy, dx) * 180.0 / 3.14159265358979323846;
    add_text(sheet,
             {.at = at, .text = d.text, .size = size, .align = TextAlign::middle, .angle = angle});
}

void add_frame(Sheet& sheet) {
    add_line(sheet, {.points = {{10, 10},
                                {sheet.width - 10, 10},
                                {sheet.width - 10, sheet.height - 10},
                                {10, sheet.height - 10}},
                     .width = 0.5,
                     .closed = true});
}

namespace {
constexpr double ROW = 6.5;  // mm
}

double title_block_height(std::size_t rows) { return ROW * static_cast<double>(rows); }

PagePoint add_title_block(Sheet& sheet, const TitleBlock& block) {
    const PagePoint corner = block.corner;
    const std::vector<std::string>& rows = block.rows;
    double height = title_block_height(rows.size());
    PagePoint top_left{corner.x - block.width, corner.y - height};
    add_line(sheet, {.points = {top_left, {corner.x, top_left.y}, corner, {top_left.x, corner.y}},
                     .width = 0.5,
                     .closed = true});
    for (std::size_t k = 0; k < rows.size(); ++k) {
        double top = top_left.y + ROW * static_cast<double>(k);
        // The outline already draws the top edge of row 0; the rule below the heading is heavier
        // than the later ones.
        if (k > 0)
            add_line(sheet, {.points = {{top_left.x, top}, {corner.x, top}},
                             .width = k == 1 ? 0.35 : 0.18});
        add_text(sheet, {.at = {top_left.x + 2.5, top + ROW / 2},
                         .text = rows[k],
                         .size = k == 0 ? 3.2 : 2.7,
                         .middle = true,
                         .bold = k == 0});
    }
    return top_left;
}
