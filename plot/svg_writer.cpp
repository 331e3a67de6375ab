#include "plot/svg_writer.h"

#include <cmath>
#include <vector>

namespace {

// The inks as on the PDF and PNG pages: the stroke and the light fill of a
// closed line.
const char* stroke_colour(Ink ink) {
    switch (ink) {
        case Ink::black: return "#000000";
        case Ink::grey: return "#737373";
        case Ink::blue: return "#0d4db3";
        case Ink::red: return "#bf1a1a";
    }
    return "#000000";
}

const char* fill_colour(Ink ink) {
    switch (ink) {
        case Ink::black: return "#000000";
        case Ink::grey: return "#d9d9d9";
        case Ink::blue: return "#cce3fa";
        case Ink::red: return "#fad9d9";
    }
    return "#000000";
}

void put_point(std::string& d, char command, PagePoint p) {
    d += command;
    d += svg_number(p.x);
    d += ' ';
    d += svg_number(p.y);
}

// A smooth curve through every point: Catmull-Rom segments as cubic Bézier
// curves, the end points standing in for their missing neighbours.
std::string smooth_path(const std::vector<PagePoint>& p) {
    std::string d;
    put_point(d, 'M', p[0]);
    for (std::size_t k = 0; k + 1 < p.size(); ++k) {
        const PagePoint& p0 = p[k == 0 ? 0 : k - 1];
        const PagePoint& p1 = p[k];
        const PagePoint& p2 = p[k + 1];
        const PagePoint& p3 = p[k + 2 < p.size() ? k + 2 : k + 1];
        put_point(d, 'C', {p1.x + (p2.x - p0.x) / 6, p1.y + (p2.y - p0.y) / 6});
        put_point(d, ' ', {p2.x - (p3.x - p1.x) / 6, p2.y - (p3.y - p1.y) / 6});
        put_point(d, ' ', p2);
    }
    return d;
}

std::string straight_path(const std::vector<PagePoint>& p) {
    std::string d;
    put_point(d, 'M', p[0]);
    for (std::size_t k = 1; k < p.size(); ++k) put_point(d, 'L', p[k]);
    return d;
}

// A filled arrow head with its tip at tip, pointing away from from.
void arrow_head(std::string& out, PagePoint from, PagePoint tip, Ink ink) {
    double dx = tip.x - from.x, dy = tip.y - from.y;
    double len = std::hypot(dx, dy);
    if (len == 0) return;
    dx /= len, dy /= len;
    const double length = 2.0, half = 0.55;
    std::string d;
    put_point(d, 'M', tip);
    put_point(d, 'L', {tip.x - dx * length - dy * half, tip.y - dy * length + dx * half});
    put_point(d, 'L', {tip.x - dx * length + dy * half, tip.y - dy * length - dx * half});
    d += 'Z';
    out += "<path d=\"" + d + "\" fill=\"" + stroke_colour(ink) + "\"/>\n";
}

void write_line(std::string& out, const SheetLine& line) {
    const std::vector<PagePoint>& p = line.points;
    if (p.size() < 2) return;
    std::string d = line.smooth && p.size() > 2 ? smooth_path(p) : straight_path(p);
    if (line.closed) d += 'Z';
    out += "<path d=\"" + d + "\" fill=\"";
    out += line.filled ? fill_colour(line.ink) : "none";
    out += '"';
    if (line.width > 0) {
        out += " stroke=\"";
        out += stroke_colour(line.ink);
        out += "\" stroke-width=\"" + svg_number(line.width) + '"';
        if (line.dashed) out += " stroke-dasharray=\"1.6 1\"";
    }
    out += "/>\n";
    if (line.arrow_end) arrow_head(out, p[p.size() - 2], p.back(), line.ink);
    if (line.arrow_start) arrow_head(out, p[1], p[0], line.ink);
}

void write_dot(std::string& out, const SheetDot& dot) {
    out += "<circle cx=\"" + svg_number(dot.at.x) + "\" cy=\"" + svg_number(dot.at.y) +
           "\" r=\"" + svg_number(dot.radius) + '"';
    if (dot.filled) {
        out += " fill=\"";
        out += stroke_colour(dot.ink);
        out += '"';
    } else {
        out += " fill=\"#ffffff\" stroke=\"";
        out += stroke_colour(dot.ink);
        out += "\" stroke-width=\"0.18\"";
    }
    out += "/>\n";
}

void write_text(std::string& out, const SheetText& t) {
    // The anchor: start, middle or end of the text; a middle anchor sits on
    // the middle of the capitals, 0.36 of the font's height above the baseline.
    const char* anchor = t.align <= 0.25 ? "start" : t.align < 0.75 ? "middle" : "end";
    out += "<text transform=\"translate(" + svg_number(t.at.x) + ' ' + svg_number(t.at.y) + ')';
    if (t.angle != 0) out += " rotate(" + svg_number(-t.angle) + ')';
    out += '"';
    if (t.middle) out += " y=\"" + svg_number(0.36 * t.size) + '"';
    out += " font-size=\"" + svg_number(t.size) + '"';
    if (t.bold) out += " font-weight=\"bold\"";
    if (anchor[0] != 's') out += std::string(" text-anchor=\"") + anchor + '"';
    if (t.ink != Ink::black) out += std::string(" fill=\"") + stroke_colour(t.ink) + '"';
    out += '>' + svg_escape(t.text) + "</text>\n";
}

}  // namespace

std::string svg_number(double mm) {
    std::string text = fixed_text(mm, 3);
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0') text.pop_back();
        if (text.back() == '.') text.pop_back();
    }
    if (text == "-0") text = "0";
    return text;
}

std::string svg_escape(const std::string& text) {
    std::string out;
    out.reserve(text.size());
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

std::string svg_of_sheet(const Sheet& sheet) {
    std::string w = svg_number(sheet.width), h = svg_number(sheet.height);
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out += "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" + w +
           "mm\" height=\"" + h + "mm\" viewBox=\"0 0 " + w + ' ' + h + "\">\n";
    out += "<rect width=\"" + w + "\" height=\"" + h + "\" fill=\"#ffffff\"/>\n";
    out += "<g stroke-linejoin=\"round\" stroke-linecap=\"butt\">\n";
    for (const SheetLine& line : sheet.lines) write_line(out, line);
    for (const SheetDot& dot : sheet.dots) write_dot(out, dot);
    out += "</g>\n";
    out += "<g font-family=\"DejaVu Sans, Verdana, sans-serif\">\n";
    for (const SheetText& text : sheet.texts) write_text(out, text);
    out += "</g>\n</svg>\n";
    return out;
}
