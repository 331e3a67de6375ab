// The plan of one bend layout at the scale of the report, 1:sk: the curve
// through the end points of the parts, their numbers, the offset points,
// the axes from the centre of curvature of the apex, a scale bar and the
// title block.  XS and YS are centimetres on the drawing already, so they go
// onto the page unchanged: 1 cm in the report is 1 cm on the paper.
#pragma once

#include <string>
#include <vector>

#include "plot/report.h"
#include "plot/sheet.h"

// Millimetres on the page per centimetre of the report's drawing coordinates.
inline constexpr double MM_PER_CM = 10;

struct BendPlanTitle {
    std::string report_name;  // as given on the command line
    int layout = 1;           // number of the layout in the report
    int layouts = 1;          // layouts drawn from the report
};

struct BendPlan {
    Sheet sheet;
    PagePoint origin;              // centre of curvature of the apex
    std::vector<PagePoint> curve;  // the apex, then the end of every part drawn
    std::vector<int> numbers;      // part number of each curve point after the apex
    // Where each of these numbers is written; read by the tests alone, to
    // tell a part's number from the axes' numbers.
    std::vector<PagePoint> number_at;
    // Parts that step back behind the angle reached before them.  A layout
    // closes with its last part at fm, so a report has none unless it was
    // put together by hand; such a point may lie far off the bend, so it
    // stays off the plan.
    std::vector<int> left_out;
    // false when the plan needs more than the largest page; it is then
    // neither laid out nor drawn, and misfit names the quantity farthest out
    // in the direction that does not fit ("XS = 9999999 cm of part 5").
    bool fits = true;
    std::string misfit;
};

// The page point of drawing coordinates (cm, y upwards) in a plan.
PagePoint plan_point(const BendPlan& plan, double XS, double YS);

BendPlan plan_bend(const BendLayout& layout, const BendPlanTitle& title);
