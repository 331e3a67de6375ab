// The typeset formulas in the page's plot.js: none.  The page has them in
// web/site/formulas.js (scripts/gen-formulas, deflated) and puts each one
// into the solution's HTML itself (web/site/solution.js), so that the
// WebAssembly does not carry them a second time.
#include "solution/formula_svg.h"

const FormulaGlyph FORMULA_GLYPHS[] = {{"", ""}};
const int FORMULA_GLYPH_COUNT = 0;
const TypesetFormula TYPESET_FORMULAS[] = {{"", 0, 0, 0, 0, ""}};
const int TYPESET_FORMULA_COUNT = 0;
