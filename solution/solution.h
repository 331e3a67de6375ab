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

// The solution of the report's bytes; name is the report's name for the
// title.  latest_only: of the design that stands last in the report alone
// (the page's panel, as its drawing shows the latest design).
Solution solution_of_report(std::string_view bytes, std::string_view name,
                            bool latest_only = false);

// The page's panel: HTML of the items, the formulas and the plots as inline
// SVG (the formulas typeset at build time, formula_svg.h).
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
