// The typeset formulas (formula_svg.cpp) found by their TeX and put
// together as SVG: the glyphs a formula uses, then its drawing.
#include <algorithm>

#include "runtime/decimal_text.h"
#include "solution/formula_svg.h"

const TypesetFormula* typeset_formula(std::string_view tex) {
    for (int k = 0; k < TYPESET_FORMULA_COUNT; ++k)
        if (TYPESET_FORMULAS[k].tex == tex) return &TYPESET_FORMULAS[k];
    return nullptr;
}

namespace {

// The glyphs are sorted by id.
const FormulaGlyph* glyph(std::string_view id) {
    const FormulaGlyph* end = FORMULA_GLYPHS + FORMULA_GLYPH_COUNT;
    const FormulaGlyph* g =
        std::lower_bound(FORMULA_GLYPHS, end, id,
                         [](const FormulaGlyph& a, std::string_view b) { return a.id < b; });
    return g != end && g->id == id ? g : nullptr;
}

std::string number(double v) {
    char buf[DECIMAL_TEXT_MAX];
    int n = decimal_fixed(buf, v, 1);
    return n > 0 ? std::string(buf, static_cast<std::size_t>(n)) : "0";
}

}  // namespace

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
        if (used.find(" " + id + " ") == std::string::npos) {
            used += " " + id + " ";
            if (const FormulaGlyph* g = glyph(id))
                defs += "<path id=\"" + std::string(prefix) + id + "\" d=\"" + std::string(g->d) +
                        "\"/>";
        }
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
