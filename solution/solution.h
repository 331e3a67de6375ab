// The worked solution of a report of channel or bend: the report read back
// (plot/report.h), the computation run again by the programs' own formulas
// on the data as the report stores them, and every step of it set out as a
// plain list of items.  Two writers walk the list: the page's HTML with SVG
// plots (solution_html) and the A4 pages of a PDF (solution_sheets, drawn by
// plot-report --solution).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "plot/sheet.h"

enum class ItemKind {
    title,     // the heading of the whole solution
    heading,   // a section
    text,      // a paragraph
    quantity,  // one quantity: symbol, formula, numbers put in, value, printed value
    table,     // rows of cells under a row of column heads
    plot,      // a drawing: a graph or the plan
};

// A graph or a plan: lines through points in the units of its axes, each in
// its ink, some marked with dots, with a legend.
struct PlotSeries {
    std::string label;  // in the legend; "" for none
    Ink ink = Ink::black;
    std::vector<double> x, y;
    bool line = true;    // joined by a line
    bool marks = false;  // every point marked
};
struct SolutionPlot {
    std::string x_axis, y_axis;
    bool log_y = false;        // the y axis in decades
    bool equal_scale = false;  // one unit is as long on both axes (a plan)
    std::vector<PlotSeries> series;
};

struct SolutionItem {
    ItemKind kind = ItemKind::text;
    std::string text;  // title, heading, paragraph; quantity: its name in words
    // heading: the first of a design's own (its number and line): the
    // page's panel holds each design in a section of its own from here on
    bool design = false;
    // quantity
    std::string symbol, unit;
    std::string_view tex;  // the formula, "" for a value of the data
    std::string numbers;   // the values put in: "ALFAd = 0.9, d1 = 0.002"
    std::string value;     // the value found
    std::string printed;   // the report's text of it; "" when the report has none
    bool printed_differs = false;
    // table
    std::vector<std::string> columns;
    std::vector<std::vector<std::string>> rows;
    // plot
    SolutionPlot plot;
};

struct Solution {
    bool ok = false;
    std::string error;  // when not ok: why there is no solution (no report)
    std::vector<SolutionItem> items;
};

// Which designs of the report a solution holds: every one, the latest
// alone (the one that stands last in the report, as the drawing shows it),
// or the design numbered k alone (1 the first, in the order of
// solution_designs).
inline constexpr int EVERY_DESIGN = 0, LATEST_DESIGN = -1;

// The solution of the report's bytes; name is the report's name for the
// title.  Its title and first paragraph stand before the designs whichever
// they are.
Solution solution_of_report(std::string_view bytes, std::string_view name,
                            int designs = EVERY_DESIGN);

// The designs of a report as the solution numbers them: each one's heading
// (the design_heading of its number and line), and which of them is the
// latest (1 the first; 0 when the bytes are no report or hold none).  It
// reads the report alone and computes nothing.
struct SolutionDesigns {
    std::vector<std::string> headings;
    int latest = 0;
};
SolutionDesigns solution_designs(std::string_view bytes);

// The page's panel: HTML of the items, the formulas and the plots as inline
// SVG (the formulas typeset at build time, formula_svg.h); each design in a
// <section class="design"> of its own, under its heading.
std::string solution_html(const Solution& s);

// The plain text of the items, in order, one line each: what the page's
// panel and the PDF both show (the formulas aside).
std::vector<std::string> solution_lines(const Solution& s);

// A formula of the tables as one line of plain text (fractions a/b, roots
// √(x), powers ^): the words a screen reader says for the typeset formula.
std::string formula_text(std::string_view tex);

// The name of the solution's PDF beside the report: "r.txt" -> "r-solution.pdf".
std::string solution_output(const std::string& report);

// The A4 pages of the solution.
std::vector<Sheet> solution_sheets(const Solution& s);
