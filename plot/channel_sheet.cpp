// The cross-sections of one channel design on an A4 sheet
// (plot/channel_sheet.h).
#include "plot/channel_sheet.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

#include "channel/inputs.h"
#include "messages/messages.h"
#include "plot/drafting.h"
#include "plot/number_text.h"

namespace {

constexpr double PAGE_WIDTH = 297, PAGE_HEIGHT = 210;  // A4 landscape
constexpr double CENTRE = PAGE_WIDTH / 2;              // centre line of both sections
constexpr double ACROSS_ROOM = 215;  // mm for the widest section between its bank tops
constexpr double DOWN_ROOM = 38;     // mm for the deepest section with its banks
constexpr double FREEBOARD = 0.3;    // bank height above the water, as part of the depth
constexpr double GROUND = 8;         // mm of ground beside each bank top
constexpr double TITLE_WIDTH = 130;
// A length of l metres at 1:scale is l * MM_PER_M / scale mm on the page.
constexpr double MM_PER_M = 1000;

// Where the pieces stand down the page, mm from its top.  Each section has
// a band: its name BAND_LABEL under the band's top, its bank tops BANK_TOPS
// under it and its deepest bottom at most DOWN_ROOM under these.
constexpr double HEADING = 21;      // the baseline of the heading
constexpr double SCALES = 27.5;     // the baseline of the scales under it
constexpr double BEFORE_BAND = 30;  // the top of the band of the section before regulation
constexpr double AFTER_BAND = 95;   // the top of the band of the regulated section
constexpr double BAND_LABEL = 4;
constexpr double BANK_TOPS = 14;
constexpr double DATA_ROWS = 167;  // the baseline of the first row of data and results
constexpr double DATA_ROW = 6.5;   // mm from one row to the next
constexpr double LEFT = 16;        // mm from the page's left edge to the labels and rows

bool real_shape(const CrossSection& c) {
    return std::isfinite(c.bottom) && std::isfinite(c.depth) && std::isfinite(c.slope) &&
           c.bottom >= 0 && c.depth > 0 && c.slope >= 0;
}

// The page geometry of one cross-section drawn with its water surface at
// water_y: metres across and down become millimetres at the two scales.
struct SectionGeometry {
    double water_y, bottom_y, top_y;
    double bottom_half, surface_half, top_half;  // mm from the centre line
};

// Where a section stands and the scales it is drawn to.
struct Placing {
    double water_y = 0;    // mm on the page
    double freeboard = 0;  // m of bank above the water
    double across = 1, down = 1;
};

SectionGeometry geometry(const CrossSection& c, const Placing& at) {
    const double water_y = at.water_y, freeboard = at.freeboard;
    const double across = at.across, down = at.down;
    SectionGeometry g;
    g.water_y = water_y;
    g.bottom_y = water_y + c.depth * MM_PER_M / down;
    g.top_y = water_y - freeboard * MM_PER_M / down;
    g.bottom_half = c.bottom / 2 * MM_PER_M / across;
    g.surface_half = (c.bottom / 2 + c.slope * c.depth) * MM_PER_M / across;
    g.top_half = (c.bottom / 2 + c.slope * (c.depth + freeboard)) * MM_PER_M / across;
    return g;
}

// A depth dimensioned from the bottom up to the water surface.  A depth too
// short for its text along it has the text level beside it.
struct Depth {
    double x = 0, from_y = 0, to_y = 0;  // mm on the page
    std::string text;
    bool text_left = false;
};

void add_depth(Sheet& s, const Depth& d) {
    const double x = d.x, from_y = d.from_y, to_y = d.to_y;
    double length = from_y - to_y;
    if (length >= 0.6 * 2.5 * static_cast<double>(d.text.size()) + 2) {
        add_dimension(s, {.from = {x, from_y},
                          .to = {x, to_y},
                          .text = d.text,
                          .offset = d.text_left ? 1.2 : -1.2});
        return;
    }
    add_dimension(s, {.from = {x, from_y}, .to = {x, to_y}});
    add_text(s, {.at = {d.text_left ? x - 1.5 : x + 1.5, (from_y + to_y) / 2},
                 .text = d.text,
                 .size = 2.5,
                 .align = d.text_left ? TextAlign::end : TextAlign::start,
                 .middle = true});
}

// Draws one cross-section: the water, the bed with its banks and ground, the
// water surface mark, the widths and the depth dimensioned.
struct SectionTexts {
    std::string surface, bottom, depth, slope;
};

SectionOnPage draw_section(Sheet& s, const SectionGeometry& g, const SectionTexts& texts) {
    SectionOnPage on_page;
    on_page.bottom_left = {CENTRE - g.bottom_half, g.bottom_y};
    on_page.bottom_right = {CENTRE + g.bottom_half, g.bottom_y};
    on_page.surface_left = {CENTRE - g.surface_half, g.water_y};
    on_page.surface_right = {CENTRE + g.surface_half, g.water_y};
    PagePoint top_left{CENTRE - g.top_half, g.top_y}, top_right{CENTRE + g.top_half, g.top_y};

    SheetLine water;
    water.points = {on_page.surface_left, on_page.surface_right, on_page.bottom_right,
                    on_page.bottom_left};
    water.closed = true;
    water.filled = true;
    water.width = 0;
    water.ink = Ink::blue;
    s.lines.push_back(water);
    add_line(
        s,
        {.points = {on_page.surface_left, on_page.surface_right}, .width = 0.35, .ink = Ink::blue});

    // The bed, with a hatch of short strokes under it.
    std::vector<PagePoint> bed = {
        {top_left.x - GROUND, g.top_y}, top_left,  on_page.bottom_left,
        on_page.bottom_right,           top_right, {top_right.x + GROUND, g.top_y}};
    // Going along the bed from left to right the ground lies to the right.
    // The scales keep the section on the page, so no part of the bed is
    // longer than the page's diagonal; the strokes never pass that.
    const double longest = std::hypot(PAGE_WIDTH, PAGE_HEIGHT);
    for (std::size_t k = 0; k + 1 < bed.size(); ++k) {
        PagePoint a = bed[k], b = bed[k + 1];
        double len = std::hypot(b.x - a.x, b.y - a.y);
        int strokes = len <= longest ? static_cast<int>(len / 2.5) : 0;
        if (strokes == 0) continue;
        double dx = (b.x - a.x) / len, dy = (b.y - a.y) / len;
        double nx = -dy, ny = dx;
        for (int j = 1; j <= strokes; ++j) {
            double t = (j - 0.5) / strokes;
            PagePoint p{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
            add_line(s, {.points = {p, {p.x + 1.3 * nx - 0.9 * dx, p.y + 1.3 * ny - 0.9 * dy}},
                         .width = 0.15,
                         .ink = Ink::grey});
        }
    }
    add_line(s, {.points = bed, .width = 0.6});

    // The water surface mark.
    SheetLine mark;
    double mx = CENTRE + g.surface_half * 0.5;
    mark.points = {{mx - 1.4, g.water_y - 2.4}, {mx + 1.4, g.water_y - 2.4}, {mx, g.water_y}};
    mark.closed = true;
    mark.width = 0.25;
    mark.ink = Ink::blue;
    s.lines.push_back(mark);

    // The width of the water surface, above the banks.
    double above = g.top_y - 4;
    for (double x : {on_page.surface_left.x, on_page.surface_right.x})
        add_line(s, {.points = {{x, g.water_y - 0.8}, {x, above - 1}}, .width = 0.12});
    add_dimension(s, {.from = {on_page.surface_left.x, above},
                      .to = {on_page.surface_right.x, above},
                      .text = texts.surface});

    // The bottom width, under the bed.
    double below = g.bottom_y + 4.5;
    for (double x : {on_page.bottom_left.x, on_page.bottom_right.x})
        add_line(s, {.points = {{x, g.bottom_y + 0.8}, {x, below + 1}}, .width = 0.12});
    add_dimension(s, {.from = {on_page.bottom_left.x, below},
                      .to = {on_page.bottom_right.x, below},
                      .text = texts.bottom,
                      .offset = -1.2});

    // The depth, in the water near the right bank.
    add_depth(s, {.x = CENTRE + g.bottom_half * 0.75,
                  .from_y = g.bottom_y,
                  .to_y = g.water_y,
                  .text = texts.depth,
                  .text_left = true});

    // The bank slope, beside the middle of the left bank.
    PagePoint bank{(top_left.x + on_page.bottom_left.x) / 2, (g.top_y + g.bottom_y) / 2};
    add_text(s, {.at = {bank.x - 2.5, bank.y},
                 .text = texts.slope,
                 .size = 2.7,
                 .align = TextAlign::end,
                 .middle = true});
    return on_page;
}

// A value of the data as the report prints it, with its name: "v1 = 1.200".
std::string printed(const ChannelDataSection& d, ChannelInput input) {
    const ChannelInputRow& row = CHANNEL_INPUT[input];
    return std::string(row.column) + " = " +
           fixed_text((d.values.*row.real).v, row.printed->decimals);
}

// The same value without its name.
std::string printed_value(const ChannelDataSection& d, ChannelInput input) {
    const ChannelInputRow& row = CHANNEL_INPUT[input];
    return fixed_text((d.values.*row.real).v, row.printed->decimals);
}

struct Quantity {
    const char* name;
    double value;
    const char* unit;
};

// The largest of the quantities in size: the one that keeps the section off
// the sheet, as the report names it.
std::string largest(std::initializer_list<Quantity> quantities) {
    const Quantity* far = quantities.begin();
    for (const Quantity& q : quantities)
        if (std::abs(q.value) > std::abs(far->value)) far = &q;
    return std::string(far->name) + " = " + short_text(far->value) + far->unit;
}

// The bank above the water in both sections: a part of the deeper one's
// depth.
double freeboard_of(const ChannelSheet& cs) {
    return FREEBOARD * std::max(cs.before.depth, cs.after.depth);
}

// The width between the bank tops.
double top_width(const CrossSection& c, double freeboard) {
    return c.bottom + 2 * c.slope * (c.depth + freeboard);
}

// The scales, and whether the sections fit the sheet at them, before
// anything is drawn: false, with the quantity at fault named, when they do
// not at any scale.  The mean depth H is marked in the regulated section
// and needs its room too (it is less than Hn in any report of the program).
bool choose_scales(ChannelSheet& cs, const ChannelDesign& design) {
    const ChannelDataSection& d = design.data;
    const ChannelResultsSection& r = design.results;
    double depth = std::max(cs.before.depth, cs.after.depth);
    double freeboard = freeboard_of(cs);
    cs.across = scale_for(std::max(top_width(cs.before, freeboard), top_width(cs.after, freeboard)),
                          ACROSS_ROOM);
    cs.down = scale_for(std::max(depth + freeboard, std::abs(r.H)), DOWN_ROOM);
    if (cs.across == 0) {
        cs.misfit = largest({{"b01", d.values.b01.v, " m"},
                             {"H1", d.values.H1.v, " m"},
                             {"m", d.values.m.v, ""},
                             {"B", r.B, " m"},
                             {"b0", r.b0, " m"},
                             {"Hn", r.Hn, " m"},
                             {"(B - b0) / (2 Hn)", cs.after.slope, ""}});
        return false;
    }
    if (cs.down == 0) {
        cs.misfit = largest({{"H1", d.values.H1.v, " m"}, {"Hn", r.Hn, " m"}, {"H", r.H, " m"}});
        return false;
    }
    return true;
}

// The heading, and the scales under it with the exaggeration of the
// heights when the two differ.
void add_heading(Sheet& s, const ChannelSheet& cs) {
    add_text(s, {.at = {CENTRE, HEADING},
                 .text = tr("Normal cross-section of the channel before and after regulation"),
                 .size = 4.2,
                 .align = TextAlign::middle,
                 .bold = true});
    std::string scales = fill(tr("scale: across 1:%1, down 1:%2"),
                              {fixed_text(cs.across, 0), fixed_text(cs.down, 0)});
    if (cs.across != cs.down) {
        double exaggeration = cs.across / cs.down;
        scales = fill(
            tr("%1 (heights exaggerated %2×)"),
            {scales, fixed_text(exaggeration, exaggeration == std::floor(exaggeration) ? 0 : 1)});
    }
    add_text(s, {.at = {CENTRE, SCALES}, .text = scales, .size = 2.7, .align = TextAlign::middle});
}

// Both sections in their bands, each with the same height of bank above
// the water, and the mean depth H in the regulated one.
void add_sections(ChannelSheet& cs, const ChannelDesign& design) {
    const ChannelDataSection& d = design.data;
    const ChannelResultsSection& r = design.results;
    Sheet& s = cs.sheet;
    const double freeboard = freeboard_of(cs);
    auto water_y = [&](double band) { return band + BANK_TOPS + freeboard * MM_PER_M / cs.down; };
    add_text(s, {.at = {LEFT, BEFORE_BAND + BAND_LABEL},
                 .text = tr("Before regulation"),
                 .size = 3.2,
                 .bold = true});
    add_text(s, {.at = {LEFT, AFTER_BAND + BAND_LABEL},
                 .text = tr("After regulation"),
                 .size = 3.2,
                 .bold = true});

    SectionGeometry g1 = geometry(cs.before, {.water_y = water_y(BEFORE_BAND),
                                              .freeboard = freeboard,
                                              .across = cs.across,
                                              .down = cs.down});
    cs.before_on_page =
        draw_section(s, g1,
                     {.surface = "b01 + 2·m·H1 = " + fixed_text(cs.before.surface, 2) + " m",
                      .bottom = printed(d, CH_B01) + " m",
                      .depth = printed(d, CH_H1) + " m",
                      .slope = "1:" + printed_value(d, CH_M)});

    SectionGeometry g2 = geometry(cs.after, {.water_y = water_y(AFTER_BAND),
                                             .freeboard = freeboard,
                                             .across = cs.across,
                                             .down = cs.down});
    cs.after_on_page = draw_section(s, g2,
                                    {.surface = "B = " + fixed_text(r.B, 2) + " m",
                                     .bottom = "b0 = " + fixed_text(r.b0, 2) + " m",
                                     .depth = "Hn = " + fixed_text(r.Hn, 2) + " m",
                                     .slope = "1:" + fixed_text(cs.after.slope, 2)});
    // The mean depth H, from the water surface down, near the left bank.
    add_depth(s, {.x = CENTRE - g2.bottom_half * 0.75,
                  .from_y = g2.water_y + r.H * MM_PER_M / cs.down,
                  .to_y = g2.water_y,
                  .text = "H = " + fixed_text(r.H, 2) + " m",
                  .text_left = false});
}

// The data and the results, in rows beside the title block.
void add_data_rows(Sheet& s, const ChannelDesign& design, double slope_after) {
    const ChannelDataSection& d = design.data;
    const ChannelResultsSection& r = design.results;
    const std::string rows[] = {
        fill(tr("Before regulation:  %1 m/s    %2 m    %3 m    bank slopes 1:%4"),
             {printed(d, CH_V1), printed(d, CH_B01), printed(d, CH_H1), printed_value(d, CH_M)}),
        printed(d, CH_D1) + " m    " + printed(d, CH_AKL) + "    " + printed(d, CH_ALFAD) + "    " +
            printed(d, CH_ALFAR),
        fill(tr("After regulation:  B = %1 m    H = %2 m    b0 = %3 m    Hn = %4 m"),
             {fixed_text(r.B, 2), fixed_text(r.H, 2), fixed_text(r.b0, 2), fixed_text(r.Hn, 2)}),
        fill(tr("v = %1 m/s    n = %2    bank slopes 1:%3 = (B − b0) / (2·Hn)"),
             {fixed_text(r.v, 2), fixed_text(r.n, 4), fixed_text(slope_after, 2)}),
        tr("H: the mean depth, B·H: the area of the cross-section"),
    };
    for (std::size_t k = 0; k < std::size(rows); ++k)
        add_text(s, {.at = {LEFT, DATA_ROWS + DATA_ROW * static_cast<double>(k)},
                     .text = rows[k],
                     .size = 2.7});
}

// The title block in the lower right corner of the frame: the student, Q, I,
// the sediment discharges before and after, and the report.
void add_channel_title(Sheet& s, const ChannelDesign& design, const ChannelSheetTitle& title) {
    const ChannelDataSection& d = design.data;
    const ChannelResultsSection& r = design.results;
    std::string numbering = fill(tr("report: %1"), {title.report_name});
    if (title.designs > 1)
        numbering = fill(tr("%1      design %2 of %3"),
                         {numbering, std::to_string(title.design), std::to_string(title.designs)});
    add_title_block(
        s, {.corner = {PAGE_WIDTH - 10, PAGE_HEIGHT - 10},
            .width = TITLE_WIDTH,
            .rows = {tr("Design of the normal cross-section, Akl = const"),
                     fill(tr("student: %1"), {d.student.empty() ? std::string("–") : d.student}),
                     printed(d, CH_Q) + " m³/s        " + printed(d, CH_I),
                     fill(tr("before:  Qr1 = %1 kg/s   Qrd1 = %2 m³/day"),
                          {fixed_text(r.Qr1, 6), fixed_text(r.Qrd1, 4)}),
                     fill(tr("after:  Qr = %1 kg/s   Qrd = %2 m³/day"),
                          {fixed_text(r.Qr, 6), fixed_text(r.Qrd, 4)}),
                     numbering}});
}

}  // namespace

CrossSection section_before(const ChannelDataSection& data) {
    CrossSection c;
    const ChannelData& v = data.values;
    c.bottom = v.b01.v;
    c.depth = v.H1.v;
    c.slope = v.m.v;
    c.surface = v.b01.v + 2 * v.m.v * v.H1.v;
    return c;
}

CrossSection section_after(const ChannelResultsSection& results) {
    CrossSection c;
    c.bottom = results.b0;
    c.depth = results.Hn;
    c.slope = results.Hn > 0 ? (results.B - results.b0) / (2 * results.Hn) : 0;
    c.surface = results.B;
    return c;
}

double scale_for(double metres, double room_mm) {
    for (double decade = 1; decade < SMALLEST_SCALE; decade *= 10)
        for (double step : {1.0, 2.0, 2.5, 5.0})
            if (metres * MM_PER_M / (step * decade) <= room_mm) return step * decade;
    if (metres * MM_PER_M / SMALLEST_SCALE <= room_mm) return SMALLEST_SCALE;
    return 0;
}

ChannelSheet plan_channel(const ChannelDesign& design, const ChannelSheetTitle& title) {
    ChannelSheet cs;
    cs.before = section_before(design.data);
    cs.after = section_after(design.results);
    cs.drawable = real_shape(cs.before) && real_shape(cs.after) && design.results.B > 0;
    Sheet& s = cs.sheet;
    s.width = PAGE_WIDTH;
    s.height = PAGE_HEIGHT;
    s.paper = "A4";
    if (!cs.drawable) return cs;
    if (!choose_scales(cs, design)) {
        cs.drawable = false;
        return cs;
    }
    add_frame(s);
    add_heading(s, cs);
    add_sections(cs, design);
    add_data_rows(s, design, cs.after.slope);
    add_channel_title(s, design, title);
    return cs;
}
