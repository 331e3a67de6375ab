// The typeset formulas (formula_svg.cpp) found by their TeX and put
// together as SVG: the glyphs a formula uses, then its drawing.
#include <algorithm>
#include <string>
#include <vector>

#include "runtime/decimal_text.h"
#include "runtime/exact_decimal.h"
#include "solution/formula_svg.h"

// Searches the table from the start for exactly the same text: a single space more in the TeX is
// another formula. The pointer leads into the static table and is not to be freed.
const TypesetFormula* typeset_formula(std::string_view tex) {
    for (int k = 0; k < TYPESET_FORMULA_COUNT; ++k)
        if (TYPESET_FORMULAS[k].tex == tex) return &TYPESET_FORMULAS[k];
    return nullptr;
}

namespace {

// The glyphs are sorted by id.
const FormulaGlyph* glyph(std::string_view id) {
    // lower_bound gives the first glyph whose id is not below the one sought, which may be the end
    // or a different glyph; hence both tests in the return. Rows out of order would make glyphs
    // that exist go unfound.
    const FormulaGlyph* end = FORMULA_GLYPHS + FORMULA_GLYPH_COUNT;
    const FormulaGlyph* g =
        std::lower_bound(FORMULA_GLYPHS, end, id,
                         [](const FormulaGlyph& a, std::string_view b) { return a.id < b; });
    return g != end && g->id == id ? g : nullptr;
}

// When decimal_fixed reports no length, 0 is written, so that the viewBox still has its four
// numbers.
std::string number(double v) {
    char buf[DECIMAL_TEXT_MAX];
    int n = decimal_fixed(buf, v, 1);
    return n > 0 ? std::string(buf, static_cast<std::size_t>(n)) : "0";
}

}  // namespace

// Copies the drawing and turns each mark @id into a reference. With the prefix p-, use @I-1D451/
// becomes a use whose xlink:href is #p-I-1D451. The id runs from @ to the next slash, so a tag's
// other attributes have to stand before the mark.
std::string formula_svg_content(const TypesetFormula& f, std::string_view prefix) {
    // Each glyph the drawing names, once, in the order of its first use.
    std::string defs, used, body;
    std::size_t at = 0;
    while (true) {
        std::size_t k = f.body.find('@', at);
        body += f.body.substr(at, k == std::string_view::npos ? k : k - at);
        if (k == std::string_view::npos) break;
        std::size_t end = f.body.find('/', k);
        std::string id(f.body.substr(k + 1, end - k - 1));
        body += "xlink:href=\"#" + std::string(prefix) + id + "\"";
        // The spaces around the id make it match as a whole: without them I-1D45 would be taken as
        // present once I-1D451 was.
        if (used.find(" " + id + " ") == std::string::npos) {
            used += " " + id + " ";
            // For an id missing from the table the reference is still written, but without a path
            // behind it, so that glyph draws nothing.
            if (const FormulaGlyph* g = glyph(id))
                defs += "<path id=\"" + std::string(prefix) + id + "\" d=\"" + std::string(g->d) +
                        "\"/>";
        }
        // Goes on at the slash and not after it, so that the tag's own ending is copied with the
        // next piece.
        at = end;
    }
    // MathJax's drawing is y upwards.
    return "<defs>" + defs +
           "</defs><g stroke=\"currentColor\" fill=\"currentColor\" stroke-width=\"0\" "
           "transform=\"scale(1,-1)\">" +
           body + "</g>";
}

std::string formula_view_box(const TypesetFormula& f) {
    return number(f.min_x) + " " + number(f.min_y) + " " + number(f.width) + " " + number(f.height);
}

namespace {

// Each glyph's outline as an SVG document of its own, in the font's units,
// its viewBox wide enough for any glyph; made once, at the first use, and
// kept for the run.
const std::vector<std::string>& glyph_documents() {
    // The static local is initialized at the first call only, also with several threads. The
    // documents stand in the order of FORMULA_GLYPHS, which formula_shapes relies on when it uses
    // a glyph's index here.
    static const std::vector<std::string> documents = [] {
        std::vector<std::string> all;
        all.reserve(static_cast<std::size_t>(FORMULA_GLYPH_COUNT));
        for (int k = 0; k < FORMULA_GLYPH_COUNT; ++k)
            all.push_back(
                "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"-10000 -10000 20000 "
                "20000\"><path d=\"" +
                std::string(FORMULA_GLYPHS[k].d) + "\"/></svg>");
        return all;
    }();
    return documents;
}

// A number of MathJax's drawing ("-150", "0.707") from where it begins.
double read_number(std::string_view text, std::size_t at) {
    // Gathers the digits without the point and counts the decimals in the exponent: 0.707 becomes
    // 0707 with exponent -3, and -150 becomes 150 with exponent 0 and the sign put back at the
    // end. The first character that does not fit ends the number, a second point too.
    bool minus = at < text.size() && text[at] == '-';
    if (minus) ++at;
    std::string digits;
    int exponent = 0;
    bool point = false;
    for (; at < text.size(); ++at) {
        char c = text[at];
        if (c >= '0' && c <= '9') {
            digits += c;
            if (point) --exponent;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    double v = 0;
    // Text that gives no value counts as 0, so a faulty number does not end the drawing.
    if (!exact_decimal_value(digits, exponent, &v)) return 0;
    return minus ? -v : v;
}

// The attribute's number in the tag, or fallback.
double attribute(std::string_view tag, std::string_view name, double fallback) {
    // The space in front keeps a name from matching the tail of a longer one, as width would in
    // stroke-width.
    std::string key(1, ' ');
    key.append(name).append("=\"");
    std::size_t at = tag.find(key);
    return at == std::string_view::npos ? fallback : read_number(tag, at + key.size());
}

// Laid out as SVG's matrix: a point (u, v) goes to (a u + c v + e, b u + d v + f). The defaults
// leave it where it is.
struct Matrix {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
    // This matrix after a translation and a scaling in its own units.
    Matrix then(double tx, double ty, double s = 1) const {
        // The shift is measured in the units before the scaling, so s does not touch it. From the
        // starting matrix (1, 0, 0, -1, 0, 0), a shift by (100, 50) with scale 0.7 gives (0.7, 0,
        // 0, -0.7, 100, -50).
        return {a * s, b * s, c * s, d * s, a * tx + c * ty + e, b * tx + d * ty + f};
    }
};

}  // namespace

// Walks the drawing tag by tag and keeps a stack of the open groups' matrices, its top being the
// one in force. Shapes and rectangles are appended; what the caller's vectors already hold stays.
void formula_shapes(const TypesetFormula& f, std::vector<PlacedShape>& shapes,
                    std::vector<PictureRect>& rects) {
    const std::vector<std::string>& documents = glyph_documents();
    // MathJax's drawing is y upwards; its groups translate and scale.
    std::vector<Matrix> groups{Matrix{1, 0, 0, -1, 0, 0}};
    std::string_view body = f.body;
    for (std::size_t at = body.find('<'); at != std::string_view::npos;
         at = body.find('<', at + 1)) {
        std::size_t end = body.find('>', at);
        if (end == std::string_view::npos) break;
        std::string_view tag = body.substr(at, end - at + 1);
        // Refers into the stack, so it must not be used after a push or a pop in the same round;
        // next and p are therefore values of their own.
        const Matrix& m = groups.back();
        if (tag.starts_with("</g")) {
            // The flipping matrix at the bottom is never removed, so back() stays valid even with
            // a closing tag too many.
            if (groups.size() > 1) groups.pop_back();
        } else if (tag.starts_with("<g")) {
            Matrix next = m;
            std::size_t t = tag.find("translate(");
            if (t != std::string_view::npos) {
                std::size_t comma = tag.find(',', t);
                std::size_t close = tag.find(')', t);
                double tx = read_number(tag, t + 10);
                // A comma past the closing bracket belongs to something else: translate(5) has no
                // second number, and its y shift is 0.
                double ty = comma < close ? read_number(tag, comma + 1) : 0;
                std::size_t sc = tag.find("scale(");
                next = m.then(tx, ty, sc == std::string_view::npos ? 1 : read_number(tag, sc + 6));
            }
            // A group closed in its own tag has no closing tag to pop it, so pushing it would
            // shift everything after it.
            if (!tag.ends_with("/>")) groups.push_back(next);
        } else if (tag.starts_with("<use")) {
            std::size_t ref = tag.find('@');
            std::size_t stop = tag.find('/', ref);
            // Testing after both searches is enough, since a search starting from npos finds
            // nothing either.
            if (ref == std::string_view::npos || stop == std::string_view::npos) continue;
            const FormulaGlyph* g = glyph(tag.substr(ref + 1, stop - ref - 1));
            if (!g) continue;
            // x and y of a use shift the glyph inside its group, like a translation without
            // scaling.
            Matrix p = m.then(attribute(tag, "x", 0), attribute(tag, "y", 0));
            shapes.push_back({documents[static_cast<std::size_t>(g - FORMULA_GLYPHS)], p.a, p.b,
                              p.c, p.d, p.e, p.f});
        } else if (tag.starts_with("<rect")) {
            double x = attribute(tag, "x", 0), y = attribute(tag, "y", 0);
            double w = attribute(tag, "width", 0), h = attribute(tag, "height", 0);
            auto px = [&](double u, double v) { return m.a * u + m.c * v + m.e; };
            auto py = [&](double u, double v) { return m.b * u + m.d * v + m.f; };
            // Two opposite corners suffice because the matrices here shift and scale but do not
            // turn. The flip swaps top and bottom: a bar with y 220 and height 60 directly under
            // the starting matrix gives -220 and -280, which min and max put in order.
            double x0 = px(x, y), y0 = py(x, y), x1 = px(x + w, y + h), y1 = py(x + w, y + h);
            rects.push_back(
                {std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)});
        }
    }
}
