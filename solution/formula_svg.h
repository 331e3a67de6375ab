// The formulas of the worked solutions typeset as SVG pictures: the TeX of
// channel/formulas.h and bend/formulas.h set by MathJax at build time
// (scripts/gen-formulas writes formula_svg.cpp).  The page inlines the
// pictures, the PDF draws them through librsvg: one typesetting for both.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "plot/sheet.h"

// One glyph's outline, in the font's units (1000 to the em), y upwards.
struct FormulaGlyph {
    std::string_view id;  // "I-1D451": the variant of MathJax's font, the code point
    std::string_view d;   // the path
};

// One typeset formula: its box in the units of its glyphs (1000 to the em;
// y downwards, the baseline at 0, so min_y is minus the height above it)
// and its drawing, y upwards, in which a glyph is used as <use @id/>.
struct TypesetFormula {
    std::string_view tex;
    double min_x, min_y, width, height;
    std::string_view body;
};

extern const FormulaGlyph FORMULA_GLYPHS[];
extern const int FORMULA_GLYPH_COUNT;
extern const TypesetFormula TYPESET_FORMULAS[];
extern const int TYPESET_FORMULA_COUNT;

// The typeset formula of the TeX; nullptr when the tables have none such
// (scripts/gen-formulas not run since the formula changed).
const TypesetFormula* typeset_formula(std::string_view tex);

// The formula's picture: <defs> of the glyphs it uses, their ids begun with
// prefix (unique in the page), then its drawing.  Goes inside an <svg> of
// the formula's viewBox (formula_view_box).
std::string formula_svg_content(const TypesetFormula& f, std::string_view prefix);

// "min_x min_y width height", as the viewBox attribute holds it.
std::string formula_view_box(const TypesetFormula& f);

// The formula's picture as what it is made of: each glyph it places (its
// document the glyph's outline alone, kept for the run) and its rules (the
// bars of fractions and roots), in the units of its viewBox, y downwards.
// The same drawing as formula_svg_content's, for a PDF to hold each glyph
// once.
void formula_shapes(const TypesetFormula& f, std::vector<PlacedShape>& shapes,
                    std::vector<PictureRect>& rects);
