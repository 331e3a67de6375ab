// The plan of one bend layout (plot/bend_plan.h), drawn onto its sheet.
#include "plot/bend_plan.h"

#include <algorithm>
#include <cmath>

#include "bend/bend.h"
#include "messages/messages.h"
#include "plot/drafting.h"
#include "plot/number_text.h"
#include "plot/paper.h"

namespace {

constexpr double FRAME = 15;         // mm from the page edge to the content
constexpr double GAP = 5;            // mm between the plan and the title block
constexpr double MARGIN = 7;         // mm of labels around the axes
constexpr double BELOW = 24;         // mm under the axes: rm, scale bar
constexpr double TITLE_WIDTH = 130;  // mm

// The extent of the plan in drawing coordinates (cm).
struct Extent {
    double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    void take(double x, double y) {
        x0 = std::min(x0, x), x1 = std::max(x1, x);
        y0 = std::min(y0, y), y1 = std::max(y1, y);
    }
};

// A length of the scale bar in metres: the longest of 1, 2, 5 times a power
// of ten that takes at most the given number of centimetres.
double scale_bar_metres(double cm, double metres_per_cm) {
    double best = 1;
    for (double decade = 1; decade <= 1e6; decade *= 10)
        for (double step : {1.0, 2.0, 5.0})
            if (step * decade / metres_per_cm <= cm) best = step * decade;
    return best;
}

std::string whole_text(double v) { return fixed_text(v, 0); }

// The ticks of an axis from `from` to `to` cm: every whole centimetre but
// the origin, the last one at least half a centimetre before the arrow.  At
// most one per centimetre of the largest page, whatever the extent.
std::vector<int> ticks(double from, double to) {
    const double most = LARGEST_PAGE / MM_PER_CM;
    std::vector<int> k;
    if (!(from >= -most && to <= most)) return k;
    for (int c = static_cast<int>(std::ceil(from)); c <= to - 0.5; ++c)
        if (c != 0) k.push_back(c);
    return k;
}

void add_axes(BendPlan& plan, const Extent& axes) {
    Sheet& s = plan.sheet;
    PagePoint x_from = plan_point(plan, axes.x0, 0), x_to = plan_point(plan, axes.x1, 0);
    PagePoint y_from = plan_point(plan, 0, axes.y0), y_to = plan_point(plan, 0, axes.y1);
    add_line(s, {.points = {x_from, x_to}, .width = 0.25, .arrow_end = true});
    add_line(s, {.points = {y_from, y_to}, .width = 0.25, .arrow_end = true});
    add_text(s, {.at = {x_to.x - 1, x_to.y - 2.5},
                 .text = "X",
                 .size = 3,
                 .align = TextAlign::end,
                 .bold = true});
    add_text(s, {.at = {y_to.x + 2.5, y_to.y + 2}, .text = "Y", .size = 3, .bold = true});
    add_text(s, {.at = {plan.origin.x - 1.5, plan.origin.y + 3.8},
                 .text = "O",
                 .size = 3,
                 .align = TextAlign::end,
                 .bold = true});

    // A tick at every centimetre, numbered in centimetres of the drawing.
    // The plan is on its page by now, so an axis has at most a tick per
    // centimetre of the largest page.
    double span = std::max(axes.x1 - axes.x0, axes.y1 - axes.y0);
    int every = span > 60 ? 10 : span > 30 ? 5 : 1;
    for (int k : ticks(axes.x0, axes.x1)) {
        PagePoint p = plan_point(plan, k, 0);
        add_line(s, {.points = {{p.x, p.y - 0.8}, {p.x, p.y + 0.8}}, .width = 0.2});
        if (k % every == 0)
            add_text(s, {.at = {p.x, p.y + 3.5},
                         .text = std::to_string(k),
                         .size = 2.2,
                         .align = TextAlign::middle});
    }
    for (int k : ticks(axes.y0, axes.y1)) {
        PagePoint p = plan_point(plan, 0, k);
        add_line(s, {.points = {{p.x - 0.8, p.y}, {p.x + 0.8, p.y}}, .width = 0.2});
        if (k % every == 0)
            add_text(s, {.at = {p.x - 1.5, p.y},
                         .text = std::to_string(k),
                         .size = 2.2,
                         .align = TextAlign::end,
                         .middle = true});
    }
    add_text(
        s, {.at = {x_to.x - 1, x_to.y + 7}, .text = "[cm]", .size = 2.2, .align = TextAlign::end});
}

// The scale bar with its left end at `left`, about six tenths of the width
// of the plan long.
struct ScaleBar {
    PagePoint left;
    double plan_width_cm = 0;
    int sk = BEND_SCALE_SK;
};

void add_scale_bar(BendPlan& plan, const ScaleBar& bar) {
    Sheet& s = plan.sheet;
    const PagePoint left = bar.left;
    const double width_cm = bar.plan_width_cm;
    const int sk = bar.sk;
    double metres_per_cm = sk / 100.0;
    double metres = scale_bar_metres(std::max(2.0, 0.6 * width_cm), metres_per_cm);
    double length = metres / metres_per_cm * MM_PER_CM;
    const int segments = 5;
    for (int k = 0; k < segments; ++k) {
        double x0 = left.x + length * k / segments, x1 = left.x + length * (k + 1) / segments;
        add_line(s, {.points = {{x0, left.y}, {x1, left.y}, {x1, left.y + 1.5}, {x0, left.y + 1.5}},
                     .width = 0.2,
                     .closed = true,
                     .filled = k % 2 == 0});
    }
    add_text(s,
             {.at = {left.x, left.y + 4.8}, .text = "0", .size = 2.2, .align = TextAlign::middle});
    add_text(s, {.at = {left.x + length, left.y + 4.8},
                 .text = whole_text(metres) + " m",
                 .size = 2.2,
                 .align = TextAlign::middle});
    add_text(s, {.at = {left.x, left.y - 1.5},
                 .text = fill(tr("scale 1:%1"), {std::to_string(sk)}),
                 .size = 2.5});
}

// The part numbers.  Each stands just beside its point, outside the curve;
// where the points crowd (the short parts towards the end of the bend) the
// numbers take the outside and the inside of the curve by turns.  On either
// side the numbers keep NUMBER_ROOM between them along the curve; where
// that moves them from their points (as little as can be), they stand
// further off the curve and point at their part through a leader.
constexpr double NUMBER_SIZE = 2.2;  // mm, height of the font
constexpr double NUMBER_ROOM = 3.3;  // mm along the curve between two numbers
constexpr double BESIDE = 2.2;       // mm from its point to a number in place
constexpr double LEADER = 7.0;       // mm from the curve to a number moved along it

// The length along the curve at each of its points.
std::vector<double> lengths_along(const std::vector<PagePoint>& curve) {
    std::vector<double> at{0};
    for (std::size_t k = 1; k < curve.size(); ++k)
        at.push_back(at.back() +
                     std::hypot(curve[k].x - curve[k - 1].x, curve[k].y - curve[k - 1].y));
    return at;
}

// The unit normal of the direction (dx, dy) on the side away from the origin
// of the plan, seen from the point p.
PagePoint outwards(double dx, double dy, PagePoint p, PagePoint origin) {
    double len = std::hypot(dx, dy);
    if (len == 0) return {1, 0};
    PagePoint n{dy / len, -dx / len};
    if (n.x * (p.x - origin.x) + n.y * (p.y - origin.y) < 0) n = {-n.x, -n.y};
    return n;
}

// The outward normal at the curve's point k: across the chord of its two
// neighbours.
PagePoint normal_at_point(const std::vector<PagePoint>& curve, std::size_t k, PagePoint origin) {
    std::size_t from = k > 0 ? k - 1 : k, to = k + 1 < curve.size() ? k + 1 : k;
    return outwards(curve[to].x - curve[from].x, curve[to].y - curve[from].y, curve[k], origin);
}

// How a number stands off its point in the direction n (a unit vector):
// beginning there when n points right, ending there when it points left,
// centred over or under the point when n is within 30 degrees of the
// vertical.  Its box then lies wholly on the side n points to.
TextAlign align_away(PagePoint n) {
    if (n.x >= 0.5) return TextAlign::start;
    if (n.x <= -0.5) return TextAlign::end;
    return TextAlign::middle;
}

// The point at length t along the curve, with the outward normal of its
// chord.  Beyond the end of the curve the way goes on in its last direction.
void point_along(const std::vector<PagePoint>& curve, const std::vector<double>& at, double t,
                 PagePoint origin, PagePoint& p, PagePoint& n) {
    std::size_t k = 1;
    while (k + 1 < curve.size() && at[k] < t) ++k;
    PagePoint a = curve[k - 1], b = curve[k];
    double chord = at[k] - at[k - 1];
    double f = chord > 0 ? (t - at[k - 1]) / chord : 0;
    p = {a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f};
    n = outwards(b.x - a.x, b.y - a.y, b, origin);
}

// Where along the curve the numbers of one side go: t[k + 1] - t[k] >=
// NUMBER_ROOM, t[0] >= wanted[0], the sum of (t[k] - wanted[k])^2 least.
// With u[k] = t[k] - k * NUMBER_ROOM the spacing is u ascending: adjacent
// blocks whose means descend are pooled into their mean.  The numbers of
// one block press on each other; a block is moved when any of its numbers
// is, and then all of them stand on leaders.
struct NumberPlaces {
    std::vector<double> t;
    std::vector<bool> moved;
};

NumberPlaces number_places(const std::vector<double>& wanted) {
    struct Block {
        double sum;
        std::size_t count;
        double mean() const { return sum / static_cast<double>(count); }
    };
    std::vector<Block> blocks;
    for (std::size_t k = 0; k < wanted.size(); ++k) {
        blocks.push_back({wanted[k] - static_cast<double>(k) * NUMBER_ROOM, 1});
        while (blocks.size() > 1 && blocks[blocks.size() - 2].mean() > blocks.back().mean()) {
            blocks[blocks.size() - 2].sum += blocks.back().sum;
            blocks[blocks.size() - 2].count += blocks.back().count;
            blocks.pop_back();
        }
    }
    NumberPlaces places;
    std::vector<double>& t = places.t;
    for (const Block& b : blocks) {
        bool moved = false;
        for (std::size_t j = 0; j < b.count; ++j) {
            std::size_t k = t.size();
            t.push_back(std::max(b.mean(), wanted[0]) + static_cast<double>(k) * NUMBER_ROOM);
            moved = moved || std::abs(t[k] - wanted[k]) > 0.2;
        }
        places.moved.insert(places.moved.end(), b.count, moved);
    }
    return places;
}

void add_part_numbers(BendPlan& plan) {
    const std::vector<PagePoint>& curve = plan.curve;
    std::vector<double> at = lengths_along(curve);
    plan.number_at.assign(plan.numbers.size(), PagePoint{});

    // The sides: a point nearer than NUMBER_ROOM to the one before it takes
    // the other side than that one.
    std::vector<std::size_t> side_points[2];  // outside, inside
    int run = 0;
    for (std::size_t k = 1; k < curve.size(); ++k) {
        run = k > 1 && at[k] - at[k - 1] < NUMBER_ROOM ? run + 1 : 0;
        side_points[run % 2].push_back(k);
    }

    for (int side = 0; side < 2; ++side) {
        const std::vector<std::size_t>& points = side_points[side];
        if (points.empty()) continue;
        double sign = side == 0 ? 1 : -1;
        std::vector<double> wanted;
        for (std::size_t k : points) wanted.push_back(at[k]);
        NumberPlaces places = number_places(wanted);
        const std::vector<double>& t = places.t;
        for (std::size_t j = 0; j < points.size(); ++j) {
            std::size_t k = points[j];
            PagePoint p = curve[k];
            PagePoint n = normal_at_point(curve, k, plan.origin);
            n = {sign * n.x, sign * n.y};
            PagePoint place{p.x + n.x * BESIDE, p.y + n.y * BESIDE};
            if (places.moved[j]) {
                PagePoint q, m;
                point_along(curve, at, t[j], plan.origin, q, m);
                m = {sign * m.x, sign * m.y};
                place = {q.x + m.x * LEADER, q.y + m.y * LEADER};
                add_line(plan.sheet, {.points = {{p.x + n.x * 0.9, p.y + n.y * 0.9},
                                                 {place.x - m.x * 0.9, place.y - m.y * 0.9}},
                                      .width = 0.1,
                                      .ink = Ink::grey});
                n = m;
            }
            plan.number_at[k - 1] = place;
            add_text(plan.sheet, {.at = place,
                                  .text = std::to_string(plan.numbers[k - 1]),
                                  .size = NUMBER_SIZE,
                                  .align = align_away(n),
                                  .middle = true});
        }
    }
}

// The parts of a layout the plan draws, with their numbers: every part that
// reaches beyond the angle before it.  The others are left out.
struct DrawnParts {
    std::vector<const BendPart*> parts;
    std::vector<int> numbers;
    std::vector<int> left_out;
};

DrawnParts drawn_parts(const BendLayout& layout) {
    DrawnParts drawn;
    double reached = -1e300;
    for (std::size_t k = 0; k < layout.parts.size(); ++k) {
        const BendPart& part = layout.parts[k];
        int number = static_cast<int>(k + 1);
        if (part.fim < reached) {
            drawn.left_out.push_back(number);
            continue;
        }
        reached = part.fim;
        drawn.parts.push_back(&part);
        drawn.numbers.push_back(number);
    }
    return drawn;
}

// The room the plan takes: the extent of its axes in drawing coordinates,
// and its size on the page with the labels around the axes and the radius
// and scale bar under them.
struct PlanSize {
    Extent axes;                   // cm
    double width = 0, height = 0;  // mm
};

PlanSize measure_plan(double apex_XS, const DrawnParts& drawn) {
    Extent points;
    points.take(apex_XS, 0);
    for (const BendPart* part : drawn.parts) {
        points.take(part->XS, part->YS);
        if (part->has_offset) points.take(part->XO, part->YO);
    }
    PlanSize size;
    size.axes = points;
    size.axes.x0 -= 0.5, size.axes.y0 -= 0.5;
    size.axes.x1 += 1.0, size.axes.y1 += 1.0;
    size.width = (size.axes.x1 - size.axes.x0) * MM_PER_CM + 2 * MARGIN;
    size.height = (size.axes.y1 - size.axes.y0) * MM_PER_CM + MARGIN + BELOW;
    return size;
}

// The rows of the title block: the scale, the layout's data, the parts left
// out if any, the legend and the report.
std::vector<std::string> title_rows(const BendLayout& layout, int sk, const BendPlanTitle& title,
                                    const std::vector<int>& left_out) {
    std::vector<std::string> rows;
    rows.push_back(fill(tr("Cosine bend – plan at the scale 1:%1"), {std::to_string(sk)}));
    rows.push_back("rm = " + fixed_text(layout.rm, 3) + " m      l = " + fixed_text(layout.l, 3) +
                   " m      sm = " + fixed_text(layout.sm, 3) + " m");
    std::string fm = fixed_text(layout.fm, 3), parts = std::to_string(layout.parts.size());
    rows.push_back(title.layouts > 1 ? fill(tr("fm = %1°      parts: %2      layout %3 of %4"),
                                            {fm, parts, std::to_string(title.layout),
                                             std::to_string(title.layouts)})
                                     : fill(tr("fm = %1°      parts: %2"), {fm, parts}));
    if (!left_out.empty()) {
        std::string numbers;
        for (int n : left_out) numbers += (numbers.empty() ? "" : ", ") + std::to_string(n);
        rows.push_back(fill(left_out.size() == 1
                                ? tr("part %1 steps back behind the end of the bend: off the plan")
                                : tr("parts %1 step back behind the end of the bend: off the plan"),
                            {numbers}));
    }
    rows.push_back(tr("●  end of a part (XS, YS)      ○  offset point (XO, YO)"));
    rows.push_back(fill(tr("report: %1"), {title.report_name}));
    return rows;
}

// The plan and the title block go on a page of the given size either side
// by side or the block under the plan, each inside the frame.
struct Blocks {
    PlanSize plan;
    double title_height = 0;  // mm
};

bool title_beside(const Blocks& b, double w, double h) {
    return b.plan.width + GAP + TITLE_WIDTH <= w - 2 * FRAME &&
           std::max(b.plan.height, b.title_height) <= h - 2 * FRAME;
}

bool title_below(const Blocks& b, double w, double h) {
    return std::max(b.plan.width, TITLE_WIDTH) <= w - 2 * FRAME &&
           b.plan.height + GAP + b.title_height <= h - 2 * FRAME;
}

// The smallest paper that holds both blocks either way; beyond A0 a page of
// the size of the two side by side.
Paper plan_paper(const Blocks& b) {
    return choose_paper(
        b.plan.width + GAP + TITLE_WIDTH + 2 * FRAME,
        std::max(b.plan.height, b.title_height) + 2 * FRAME,
        [&](double w, double h) { return title_beside(b, w, h) || title_below(b, w, h); });
}

// The top left corner of the plan: in the middle of the room the title
// block leaves on the sheet.
PagePoint plan_corner(const Sheet& s, const Blocks& b) {
    double room_right = s.width - FRAME, room_bottom = s.height - FRAME;
    if (title_beside(b, s.width, s.height))
        room_right -= TITLE_WIDTH + GAP;
    else
        room_bottom -= b.title_height + GAP;
    return {(FRAME + room_right - b.plan.width) / 2, (FRAME + room_bottom - b.plan.height) / 2};
}

// The quantity of a layout that lies farthest from the origin across the
// page (x) or down it (y), as the report names it: the apex at rm / sk,
// or a part's end point or offset point.
std::string farthest_out(const BendLayout& layout, const DrawnParts& drawn, double apex_XS,
                         bool across) {
    double far = across ? std::abs(apex_XS) : -1;
    std::string what = across ? "rm = " + short_text(layout.rm) + " m" : "";
    for (std::size_t k = 0; k < drawn.parts.size(); ++k) {
        const BendPart& p = *drawn.parts[k];
        std::string number = std::to_string(drawn.numbers[k]);
        struct Candidate {
            bool given;
            const char* name;
            double cm;
        };
        const Candidate candidates[] = {{true, across ? "XS" : "YS", across ? p.XS : p.YS},
                                        {p.has_offset, across ? "XO" : "YO", across ? p.XO : p.YO}};
        for (const Candidate& c : candidates) {
            if (c.given && !(std::abs(c.cm) <= far)) {
                far = std::abs(c.cm);
                what = fill(tr("%1 = %2 cm of part %3"), {c.name, short_text(c.cm), number});
            }
        }
    }
    return what.empty() ? std::string(tr("the plan")) : what;
}

// The minimum radius, dimensioned under the X axis from the origin to the
// apex.
void add_radius(BendPlan& plan, PagePoint apex, double rm) {
    Sheet& s = plan.sheet;
    double below_axis = plan.origin.y + 7;
    add_line(s, {.points = {{apex.x, apex.y + 1}, {apex.x, below_axis + 1}}, .width = 0.15});
    add_line(s, {.points = {{plan.origin.x, plan.origin.y + 1}, {plan.origin.x, below_axis + 1}},
                 .width = 0.15});
    add_dimension(s, {.from = {plan.origin.x, below_axis},
                      .to = {apex.x, below_axis},
                      .text = "rm = " + fixed_text(rm, 3) + " m",
                      .offset = -1.2});
}

// The offset points, open dots joined by a dashed line.
void add_offset_points(BendPlan& plan, const DrawnParts& drawn) {
    Sheet& s = plan.sheet;
    SheetLine offset_line;
    offset_line.width = 0.25;
    offset_line.dashed = true;
    offset_line.ink = Ink::grey;
    for (const BendPart* part : drawn.parts) {
        if (!part->has_offset) continue;
        PagePoint p = plan_point(plan, part->XO, part->YO);
        offset_line.points.push_back(p);
        s.dots.push_back({.at = p, .radius = 0.45, .filled = false});
    }
    if (offset_line.points.size() > 1) s.lines.push_back(offset_line);
}

// The curve from the apex through the end of every part drawn, a dot on
// each of its points.
void add_curve(BendPlan& plan, PagePoint apex, const DrawnParts& drawn) {
    Sheet& s = plan.sheet;
    SheetLine curve;
    curve.width = 0.45;
    curve.smooth = true;
    curve.ink = Ink::blue;
    plan.curve.push_back(apex);
    for (const BendPart* part : drawn.parts)
        plan.curve.push_back(plan_point(plan, part->XS, part->YS));
    plan.numbers = drawn.numbers;
    curve.points = plan.curve;
    s.lines.push_back(curve);

    s.dots.push_back({.at = apex, .radius = 0.55});
    for (std::size_t k = 1; k < plan.curve.size(); ++k)
        s.dots.push_back({.at = plan.curve[k], .radius = 0.55});
}

}  // namespace

PagePoint plan_point(const BendPlan& plan, double XS, double YS) {
    return {plan.origin.x + MM_PER_CM * XS, plan.origin.y - MM_PER_CM * YS};
}

BendPlan plan_bend(const BendLayout& layout, const BendPlanTitle& title) {
    BendPlan plan;
    // A report without a scale of its own is drawn at the program's.
    int sk = layout.sk > 0 ? layout.sk : BEND_SCALE_SK;
    double apex_XS = layout.rm / sk * 100;
    DrawnParts drawn = drawn_parts(layout);
    plan.left_out = drawn.left_out;

    std::vector<std::string> rows = title_rows(layout, sk, title, plan.left_out);
    Blocks blocks{measure_plan(apex_XS, drawn), title_block_height(rows.size())};
    Paper paper = plan_paper(blocks);
    Sheet& s = plan.sheet;
    s.width = paper.width;
    s.height = paper.height;
    s.paper = paper.name;
    // Whether it fits is decided before anything is drawn: a plan too big
    // for the largest page is neither laid out nor drawn.
    plan.fits = paper.width <= LARGEST_PAGE && paper.height <= LARGEST_PAGE;
    if (!plan.fits) {
        plan.misfit = farthest_out(layout, drawn, apex_XS, !(paper.width <= LARGEST_PAGE));
        return plan;
    }

    const Extent& axes = blocks.plan.axes;
    PagePoint corner = plan_corner(s, blocks);
    plan.origin = {corner.x + MARGIN - axes.x0 * MM_PER_CM,
                   corner.y + MARGIN + axes.y1 * MM_PER_CM};

    add_frame(s);
    add_title_block(s, {.corner = {s.width - FRAME + 5, s.height - FRAME + 5},
                        .width = TITLE_WIDTH,
                        .rows = rows});
    add_axes(plan, axes);
    PagePoint apex = plan_point(plan, apex_XS, 0);
    add_radius(plan, apex, layout.rm);
    add_scale_bar(plan, {.left = {corner.x + MARGIN, corner.y + blocks.plan.height - 7},
                         .plan_width_cm = axes.x1 - axes.x0,
                         .sk = sk});
    add_offset_points(plan, drawn);
    add_curve(plan, apex, drawn);
    add_part_numbers(plan);
    return plan;
}
