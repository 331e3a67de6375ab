// How the pieces of a sheet look, the same on every page a sheet is put on
// (PDF and PNG through cairo, SVG through the SVG writer): the colours of
// the inks, the dashes, the outline of an open dot, where a text stands
// about its anchor point, and the shapes of smooth lines and arrow heads.
#pragma once

#include <cstddef>
#include <vector>

#include "plot/sheet.h"

struct Colour {
    double r, g, b;  // 0 to 1
};
// Lines, arrow heads, dots and texts.
Colour ink_colour(Ink ink);
// The fill of a closed line: black stays black, the colours fill lightly.
Colour fill_colour(Ink ink);
// A dashed line: mm drawn, mm left out.
inline constexpr double DASH[2] = {1.6, 1.0};
// The outline of an open dot, mm.
inline constexpr double DOT_OUTLINE = 0.18;
// The baseline of a text anchored on the middle of its capitals lies this
// part of the font's height below the anchor point.
inline constexpr double TEXT_MIDDLE = 0.36;
// The part of a text's advance that lies before its anchor point: none at
// the start, half in the middle, all of it at the end.
double text_before_anchor(TextAlign align);

// A smooth line through every point is made of cubic Bezier segments
// (Catmull-Rom), the end points standing in for their missing neighbours:
// the two control points of the segment from p[k] to p[k + 1].
void smooth_segment(const std::vector<PagePoint>& p, std::size_t k, PagePoint& c1, PagePoint& c2);

// The three corners of a filled arrow head with its tip at tip, pointing
// away from from (the tip first); false when the two points are one.
bool arrow_head(PagePoint from, PagePoint tip, PagePoint corner[3]);
