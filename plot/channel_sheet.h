// The cross-sections of one channel design on an A4 sheet in landscape: the
// channel before regulation (bottom width b01, depth H1, banks 1:m) above
// the regulated channel (bottom width b0, filling depth Hn, water surface B),
// both to one scale, with their dimensions, and a title block with the
// student's name, Q, I and the sediment discharges.
//
// The regulated trapezoid has the surface width B, the bottom width b0 and
// the filling depth Hn; its area is B * H, H being the mean depth.  Its
// banks are taken as (B - b0) / (2 * Hn) from the results, since the data
// section rounds m to a whole number.
#pragma once

#include <string>

#include "plot/report.h"
#include "plot/sheet.h"

// A trapezoidal cross-section in metres.
struct CrossSection {
    double bottom = 0;   // bottom width
    double depth = 0;    // depth of water
    double slope = 0;    // bank slope 1:slope
    double surface = 0;  // width of the water surface: bottom + 2 * slope * depth
};

CrossSection section_before(const ChannelDataSection& data);
CrossSection section_after(const ChannelResultsSection& results);

// The outline of a cross-section on the page: the bottom corners and the
// ends of the water surface.
struct SectionOnPage {
    PagePoint bottom_left, bottom_right, surface_left, surface_right;
};

struct ChannelSheetTitle {
    std::string report_name;
    int design = 1;   // number of the results section drawn
    int designs = 1;  // designs drawn from the report
};

struct ChannelSheet {
    Sheet sheet;
    double across = 0;  // horizontal scale 1:across
    double down = 0;    // vertical scale 1:down
    CrossSection before, after;
    // Where the outlines stand on the page; read by the tests alone.
    SectionOnPage before_on_page, after_on_page;
    // false when a section has no real shape, or does not fit the sheet at
    // any scale to 1:SMALLEST_SCALE; misfit then names the quantity at fault
    // ("b01 = 1e+18 m").  Nothing is drawn then.
    bool drawable = true;
    std::string misfit;
};

// The smallest scale of a drawing, 1:SMALLEST_SCALE.
inline constexpr double SMALLEST_SCALE = 1e12;

// The scales: 1, 2, 2.5 or 5 times a power of ten up to SMALLEST_SCALE, the
// largest that brings the given length in metres onto the given room in
// millimetres; 0 when none does.
double scale_for(double metres, double room_mm);

ChannelSheet plan_channel(const ChannelDesign& design, const ChannelSheetTitle& title);
