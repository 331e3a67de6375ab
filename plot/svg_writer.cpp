// A sheet as SVG text (plot/svg_writer.h).
#include "plot/svg_writer.h"

#include <cmath>
#include <vector>

#include "plot/drawn_text.h"
#include "plot/look.h"
#include "plot/number_text.h"

namespace {

// A colour as SVG writes it: #rrggbb.
std::string hex_colour(Colour c) {
    static const char digits[] = "0123456789abcdef";
    std::string out = "#";
    for (double part : {c.r, c.g, c.b}) {
        // Each part must lie in 0 to 1, or the index runs past the digits: 0.5 gives 127.5,
        // rounded to 128 and written 80.
        long v = std::lround(part * 255);
        out += digits[v >> 4];
        out += digits[v & 15];
    }
    return out;
}

std::string stroke_colour(Ink ink) { return hex_colour(ink_colour(ink)); }

void put_point(std::string& d, char command, PagePoint p) {
    d += command;
    d += svg_number(p.x);
    d += ' ';
    d += svg_number(p.y);
}

std::string smooth_path(const std::vector<PagePoint>& p) {
    std::string d;
    put_point(d, 'M', p[0]);
    // One cubic piece per pair of neighbours, so three points give two. Each starts where the last
    // one ended, with its two control points from smooth_segment.
    for (std::size_t k = 0; k + 1 < p.size(); ++k) {
        PagePoint c1, c2;
        smooth_segment(p, k, c1, c2);
        put_point(d, 'C', c1);
        put_point(d, ' ', c2);
        put_point(d, ' ', p[k + 1]);
    }
    return d;
}

std::string straight_path(const std::vector<PagePoint>& p) {
    std::string d;
    put_point(d, 'M', p[0]);
    for (std::size_t k = 1; k < p.size(); ++k) put_point(d, 'L', p[k]);
    return d;
}

void write_arrow_head(std::string& out, PagePoint from, PagePoint tip, Ink ink) {
    PagePoint c[3];
    // Nothing is written when arrow_head gives false. Otherwise c holds the three corners, filled
    // without a stroke so that no line width enlarges the head.
    if (!arrow_head(from, tip, c)) return;
    std::string d;
    put_point(d, 'M', c[0]);
    put_point(d, 'L', c[1]);
    put_point(d, 'L', c[2]);
    d += 'Z';
    out += "<path d=\"" + d + "\" fill=\"" + stroke_colour(ink) + "\"/>\n";
}

void write_line(std::string& out, const SheetLine& line) {
    const std::vector<PagePoint>& p = line.points;
    if (p.size() < 2) return;
    std::string d = line.smooth && p.size() > 2 ? smooth_path(p) : straight_path(p);
    if (line.closed) d += 'Z';
    // SVG fills a path with black unless told otherwise, hence the explicit none. Fill and stroke
    // are independent: a filled line of width 0 shows its tint alone.
    out += "<path d=\"" + d + "\" fill=\"";
    out += line.filled ? hex_colour(fill_colour(line.ink)) : "none";
    out += '"';
    if (line.width > 0) {
        out += " stroke=\"";
        out += stroke_colour(line.ink);
        out += "\" stroke-width=\"" + svg_number(line.width) + '"';
        if (line.dashed)
            out += " stroke-dasharray=\"" + svg_number(DASH[0]) + ' ' + svg_number(DASH[1]) + '"';
    }
    out += "/>\n";
    // The neighbouring point gives the head its direction; the size check at the top keeps both
    // indexes valid.
    if (line.arrow_end) write_arrow_head(out, p[p.size() - 2], p.back(), line.ink);
    if (line.arrow_start) write_arrow_head(out, p[1], p[0], line.ink);
}

void write_dot(std::string& out, const SheetDot& dot) {
    out += "<circle cx=\"" + svg_number(dot.at.x) + "\" cy=\"" + svg_number(dot.at.y) + "\" r=\"" +
           svg_number(dot.radius) + '"';
    if (dot.filled) {
        out += " fill=\"";
        out += stroke_colour(dot.ink);
        out += '"';
    } else {
        // White rather than none: dots are written after the lines, so an open dot hides the line
        // running through it.
        out += " fill=\"#ffffff\" stroke=\"";
        out += stroke_colour(dot.ink);
        out += "\" stroke-width=\"" + svg_number(DOT_OUTLINE) + '"';
    }
    out += "/>\n";
}

// The text-anchor of an alignment, which lays the text's advance before the
// anchor point as text_before_anchor does for cairo.
const char* text_anchor(TextAlign align) {
    switch (align) {
    case TextAlign::middle: return "middle";
    case TextAlign::end: return "end";
    case TextAlign::start: break;
    }
    return "start";
}

void write_text(std::string& out, const SheetText& t) {
    // The anchor: start, middle or end of the text; a middle anchor sits on
    // the middle of the capitals, 0.36 of the font's height above the baseline.
    const char* anchor = text_anchor(t.align);
    out += "<text transform=\"translate(" + svg_number(t.at.x) + ' ' + svg_number(t.at.y) + ')';
    // SVG turns clockwise for positive angles and the sheet anticlockwise, so the sign changes.
    // The turn comes after the move to the anchor, so the y below shifts across the text's own
    // direction: 0.36 * 2.5 = 0.9 mm at size 2.5.
    if (t.angle != 0) out += " rotate(" + svg_number(-t.angle) + ')';
    out += '"';
    if (t.middle) out += " y=\"" + svg_number(TEXT_MIDDLE * t.size) + '"';
    out += " font-size=\"" + svg_number(t.size) + '"';
    if (t.bold) out += " font-weight=\"bold\"";
    // SVG assumes start by itself, and it is the one anchor beginning with s, so it is left out.
    if (anchor[0] != 's') out += std::string(" text-anchor=\"") + anchor + '"';
    if (t.ink != Ink::black) out += std::string(" fill=\"") + stroke_colour(t.ink) + '"';
    out += '>' + svg_escape(t.text) + "</text>\n";
}

}  // namespace

std::string svg_number(double mm) {
    std::string text = fixed_text(mm, 3);
    // Trimming stops at the point, so 100.000 becomes 100 and 12.500 becomes 12.5. Text without a
    // point, such as the "?" of fixed_text, stays as it is.
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0') text.pop_back();
        if (text.back() == '.') text.pop_back();
    }
    // Must follow the trimming: -0.0004 arrives as -0.000 and is -0 only now.
    if (text == "-0") text = "0";
    return text;
}

std::string markup_escaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // A single pass over the source, so the & of a reference just written is not escaped again.
    // The bytes of multi-byte UTF-8 characters match no case and pass through.
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

// Escaping comes last, so that drawn_text works on the raw bytes and not on references.
std::string svg_escape(const std::string& text) { return markup_escaped(drawn_text(text)); }

namespace {

// A picture as an <svg> of its own inside the sheet's, its viewBox fitted
// to the box; its height follows from the viewBox's proportions.
void write_picture(std::string& out, const SheetPicture& p) {
    // The content goes in unescaped, so it must be well-formed SVG elements already; shapes and
    // rects are not read here.
    out += "<svg x=\"" + svg_number(p.at.x) + "\" y=\"" + svg_number(p.at.y) + "\" width=\"" +
           svg_number(p.width) + "\" height=\"" + svg_number(picture_height(p)) + "\" viewBox=\"" +
           svg_number(p.view_x) + ' ' + svg_number(p.view_y) + ' ' + svg_number(p.view_width) +
           ' ' + svg_number(p.view_height) + "\">" + p.content + "</svg>\n";
}

}  // namespace

std::string svg_of_sheet(const Sheet& sheet) {
    std::string w = svg_number(sheet.width), h = svg_number(sheet.height);
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    // The pictures name their parts by xlink:href.
    std::string xlink =
        sheet.pictures.empty() ? "" : " xmlns:xlink=\"http://www.w3.org/1999/xlink\"";
    // The viewBox repeats the size in mm without the unit, which makes one user unit one
    // millimetre.
    out += "<svg xmlns=\"http://www.w3.org/2000/svg\"" + xlink + " version=\"1.1\" width=\"" + w +
           "mm\" height=\"" + h + "mm\" viewBox=\"0 0 " + w + ' ' + h + "\">\n";
    // The white ground comes first because later elements cover earlier ones: lines, then dots,
    // texts and pictures.
    out += "<rect width=\"" + w + "\" height=\"" + h + "\" fill=\"#ffffff\"/>\n";
    out += "<g stroke-linejoin=\"round\" stroke-linecap=\"butt\">\n";
    for (const SheetLine& line : sheet.lines) write_line(out, line);
    for (const SheetDot& dot : sheet.dots) write_dot(out, dot);
    out += "</g>\n";
    out += "<g font-family=\"DejaVu Sans, Verdana, sans-serif\">\n";
    for (const SheetText& text : sheet.texts) write_text(out, text);
    out += "</g>\n";
    // Written outside the text group, so the pictures do not inherit its font.
    for (const SheetPicture& p : sheet.pictures) write_picture(out, p);
    out += "</svg>\n";
    return out;
}
