// SPDX-License-Identifier: MIT
// A drawing sheet: the page and what is drawn on it, in millimetres on the
// paper.  The plans of the bend and the cross-sections of the channel are
// laid out on sheets; one routine (render.h) puts any sheet on PDF, SVG or
// PNG.  How the pieces look there is in look.h; drafting.h draws the usual
// pieces (dimensions, frame, title block) onto a sheet.
#pragma once

#include <string>
#include <vector>

// A point on the page, in mm from its top left corner, y downwards.
struct PagePoint {
    double x = 0, y = 0;
};

enum class Ink { black, grey, blue, red };

// A line through points: straight segments, or a smooth curve through every
// point.  A closed line may be filled instead of stroked.
struct SheetLine {
    std::vector<PagePoint> points;
    double width = 0.25;  // mm
    Ink ink = Ink::black;
    bool dashed = false;
    bool smooth = false;
    bool closed = false;
    bool filled = false;  // filled with the light tint of its ink
    bool arrow_start = false, arrow_end = false;
};

// A small circle marking a point.
struct SheetDot {
    PagePoint at;
    double radius = 0.5;  // mm
    bool filled = true;
    Ink ink = Ink::black;
};

// Where a text stands about its anchor point along its line: it begins,
// has its middle or ends there.
enum class TextAlign { start, middle, end };

// A text; its anchor point is at its start, middle or end and on its
// baseline, or on the middle of its capitals with middle set.
struct SheetText {
    PagePoint at;
    std::string text;   // UTF-8
    double size = 2.5;  // height of the font in mm
    TextAlign align = TextAlign::start;
    bool middle = false;
    bool bold = false;
    double angle = 0;  // degrees, anticlockwise on the page
    Ink ink = Ink::black;
};

struct Sheet {
    double width = 297, height = 210;  // mm
    std::string paper;                 // "A4", "A3" ... or "" for a size of its own
    std::vector<SheetLine> lines;
    std::vector<SheetDot> dots;
    std::vector<SheetText> texts;
};
