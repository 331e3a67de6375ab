// A drawing sheet: the page and what is drawn on it, in millimetres on the
// paper.  The plans of the bend and the cross-sections of the channel are
// laid out on sheets; one routine (render.h) puts any sheet on PDF, SVG or
// PNG.  How the pieces look there is in look.h; drafting.h draws the usual
// pieces (dimensions, frame, title block) onto a sheet.
#pragma once

#include <string>
#include <string_view>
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

// A shape that pictures use again and again (a formula's glyph): an SVG
// document of its own, drawn in the units of its viewBox, and where it
// stands in the picture: x' = a x + c y + e, y' = b x + d y + f.  The
// document's text stays where it is for the whole run (a drawing keeps each
// shape it has read by its place in memory).
struct PlacedShape {
    std::string_view document;
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
};

// A rectangle of a picture filled with its ink, corners in the picture's units.
struct PictureRect {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// A picture given as SVG, set into a box on the sheet: its viewBox scaled
// to the box's width (the height following), its top left corner at the
// point.  The worked solutions set their typeset formulas so.  A picture
// may also be given as the shapes and rectangles it is made of (the same
// drawing): a PDF then holds each shape once, however often its pictures
// use it, where the whole picture would repeat every glyph's outline.
struct SheetPicture {
    PagePoint at;
    double width = 0;  // mm
    // The picture's viewBox: its top left corner and size in its own units.
    double view_x = 0, view_y = 0, view_width = 1, view_height = 1;
    std::string content;  // the SVG elements inside the picture's <svg>
    // When there are any: the picture drawn from these rather than content.
    std::vector<PlacedShape> shapes;
    std::vector<PictureRect> rects;
};

// The height of the picture on the sheet, mm.
inline double picture_height(const SheetPicture& p) {
    return p.view_width > 0 ? p.width * p.view_height / p.view_width : 0;
}

struct Sheet {
    double width = 297, height = 210;  // mm
    std::string paper;                 // "A4", "A3" ... or "" for a size of its own
    std::vector<SheetLine> lines;
    std::vector<SheetDot> dots;
    std::vector<SheetText> texts;
    std::vector<SheetPicture> pictures;
};
