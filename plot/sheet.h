// A drawing sheet: the page and what is drawn on it, in millimetres on the
// paper.  The plans of the bend and the cross-sections of the channel are
// laid out on sheets; one routine (render.h) puts any sheet on PDF, SVG or
// PNG.
#pragma once

#include <cmath>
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
    bool filled = false;     // filled with the light tint of its ink
    bool arrow_start = false, arrow_end = false;
};

// A small circle marking a point.
struct SheetDot {
    PagePoint at;
    double radius = 0.5;  // mm
    bool filled = true;
    Ink ink = Ink::black;
};

// A text; its anchor point is at the given fraction of its width from the
// left (0, 0.5, 1) and on its baseline, or on the middle of its capitals
// with middle set.
struct SheetText {
    PagePoint at;
    std::string text;   // UTF-8
    double size = 2.5;  // height of the font in mm
    double align = 0;   // 0 left, 0.5 centre, 1 right
    bool middle = false;
    bool bold = false;
    double angle = 0;   // degrees, anticlockwise on the page
    Ink ink = Ink::black;
};

// How the pieces look, the same on every page a sheet is put on (PDF and
// PNG through cairo, SVG through the SVG writer).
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

// A smooth line through every point is made of cubic Bezier segments
// (Catmull-Rom), the end points standing in for their missing neighbours:
// the two control points of the segment from p[k] to p[k + 1].
void smooth_segment(const std::vector<PagePoint>& p, std::size_t k, PagePoint& c1, PagePoint& c2);

// The three corners of a filled arrow head with its tip at tip, pointing
// away from from (the tip first); false when the two points are one.
bool arrow_head(PagePoint from, PagePoint tip, PagePoint corner[3]);

struct Sheet {
    double width = 297, height = 210;  // mm
    std::string paper;                 // "A4", "A3" ... or "" for a size of its own
    std::vector<SheetLine> lines;
    std::vector<SheetDot> dots;
    std::vector<SheetText> texts;
};

// A page size with the name of the paper.
struct Paper {
    std::string name;
    double width = 0, height = 0;  // mm
};

// The smallest paper of A4, A3, A2, A1, A0, in landscape or in portrait,
// on which fits(width, height) holds; landscape first at each size.  When
// none serves, a page of its own, the given size rounded up to whole
// centimetres; it fits by its construction.  width and height are the
// least size of the content and fits decides about the rest.
template <typename Fits>
Paper choose_paper(double width, double height, Fits fits) {
    static const Paper SIZES[] = {{"A4", 297, 210}, {"A3", 420, 297}, {"A2", 594, 420},
                                  {"A1", 841, 594}, {"A0", 1189, 841}};
    for (const Paper& p : SIZES) {
        if (fits(p.width, p.height)) return p;
        if (fits(p.height, p.width)) return {p.name, p.height, p.width};
    }
    auto whole_cm = [](double mm) { return 10.0 * (std::floor(mm / 10.0) + 1); };
    return {"", whole_cm(width), whole_cm(height)};
}

// The largest page of a drawing, in mm on either side (200 inches, the page
// limit of PDF readers).
inline constexpr double LARGEST_PAGE = 5080;

// A value with a fixed number of decimals, for the texts on a drawing.
// Locale independent; rounds to nearest.  -0.00 keeps its sign, as the
// programs print it.
std::string fixed_text(double value, int decimals);

// A value as short as it reads back exactly, for the notes that name a
// value: 9999999, 1e+18.
std::string short_text(double value);

// Drawing helpers.  Each takes its piece as a record with named fields,
// written at the call with designated initializers:
//   add_text(sheet, {.at = p, .text = "X", .size = 3, .align = 1, .bold = true});
void add_line(Sheet& sheet, SheetLine line);
void add_text(Sheet& sheet, SheetText text);

// A dimension between two points on the page: a thin line with arrows at
// both ends and its text written along it, on the side given by offset
// (mm from the line, positive to the left of the direction from -> to).
struct Dimension {
    PagePoint from, to;
    std::string text{};  // none: the line alone
    double offset = 1.5;
};
void add_dimension(Sheet& sheet, const Dimension& dimension);

// The frame of a drawing, 10 mm inside the edge of the page.
void add_frame(Sheet& sheet);

// A title block of rows of text, with its lower right corner at corner.
// The first row is bold.
struct TitleBlock {
    PagePoint corner;
    double width = 0;  // mm
    std::vector<std::string> rows;
};
// Returns the top left corner of the block.
PagePoint add_title_block(Sheet& sheet, const TitleBlock& block);

// The height of a title block of n rows.
double title_block_height(std::size_t rows);
