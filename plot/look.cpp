// How the pieces of a sheet look (plot/look.h), the same on every page.
#include "plot/look.h"

#include <cmath>

// Turns inks, alignments and points into plain numbers for the code that draws; nothing here draws
// or keeps state between calls.
Colour ink_colour(Ink ink) {
    switch (ink) {
    case Ink::grey: return {0.45, 0.45, 0.45};
    case Ink::blue: return {0.05, 0.3, 0.7};
    case Ink::red: return {0.75, 0.1, 0.1};
    case Ink::black: break;
    }
    return {0, 0, 0};
}

Colour fill_colour(Ink ink) {
    switch (ink) {
    case Ink::grey: return {0.85, 0.85, 0.85};
    case Ink::blue: return {0.8, 0.89, 0.98};
    case Ink::red: return {0.98, 0.85, 0.85};
    case Ink::black: break;
    }
    return {0, 0, 0};
}

void smooth_segment(const std::vector<PagePoint>& p, std::size_t k, PagePoint& c1, PagePoint& c2) {
    // k + 1 must be a valid index. At either end of the line the missing neighbour is the end
    // point itself.
    const PagePoint& p0 = p[k == 0 ? 0 : k - 1];
    const PagePoint& p1 = p[k];
    const PagePoint& p2 = p[k + 1];
    const PagePoint& p3 = p[k + 2 < p.size() ? k + 2 : k + 1];
    // With x at 0, 6, 12 and k = 0, c1.x is 1 and c2.x is 4.
    c1 = {p1.x + (p2.x - p0.x) / 6, p1.y + (p2.y - p0.y) / 6};
    c2 = {p2.x - (p3.x - p1.x) / 6, p2.y - (p3.y - p1.y) / 6};
}

double text_before_anchor(TextAlign align) {
    switch (align) {
    case TextAlign::middle: return 0.5;
    case TextAlign::end: return 1;
    case TextAlign::start: break;
    }
    return 0;
}

bool arrow_head(PagePoint from, PagePoint tip, PagePoint corner[3]) {
    double dx = tip.x - from.x, dy = tip.y - from.y;
    double len = std::hypot(dx, dy);
    // Without a direction the division would give NaN; corner stays unset.
    if (len == 0) return false;
    dx /= len, dy /= len;
    const double length = 2.0, half = 0.55;
    corner[0] = tip;
    // (-dy, dx) is the unit normal: from (0, 0) to (10, 0) the back corners are (8, 0.55) and (8,
    // -0.55).
    corner[1] = {tip.x - dx * length - dy * half, tip.y - dy * length + dx * half};
    corner[2] = {tip.x - dx * length + dy * half, tip.y - dy * length - dx * half};
    return true;
}
