// The drawing model: where the points of the bend and the outlines of the
// cross-sections land on the page, at which scale and on which paper.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <string>

#include "plot/bend_plan.h"
#include "plot/channel_sheet.h"
#include "plot/look.h"
#include "plot/report.h"
#include "plot_test_util.h"

namespace {

BendLayout layout_of(const std::string& name, std::size_t k = 0) {
    ReportReading r = read_report(fixture(name));
    EXPECT_TRUE(r.ok);
    return r.report.layouts.at(k);
}

ChannelDesign design_of(const std::string& name, std::size_t k = 0) {
    ReportReading r = read_report(fixture(name));
    EXPECT_TRUE(r.ok);
    return r.report.designs.at(k);
}

bool inside_frame(const Sheet& s, PagePoint p) {
    return p.x >= 10 && p.x <= s.width - 10 && p.y >= 10 && p.y <= s.height - 10;
}

// The offset points as the plan draws them: its open dots.
std::vector<PagePoint> offset_points(const Sheet& s) {
    std::vector<PagePoint> points;
    for (const SheetDot& d : s.dots)
        if (!d.filled) points.push_back(d.at);
    return points;
}

bool has_text(const Sheet& s, const std::string& text) {
    for (const SheetText& t : s.texts)
        if (t.text.find(text) != std::string::npos) return true;
    return false;
}

// The layout with every length, the report's centimetres included, times f.
BendLayout enlarged(BendLayout b, double f) {
    b.rm *= f, b.l *= f, b.sm *= f;
    for (BendPart& p : b.parts) p.XS *= f, p.YS *= f, p.XO *= f, p.YO *= f;
    return b;
}

TEST(BendPlan, PointsStandAtTrueScaleFromTheCentreOfCurvature) {
    MessagesIn polish("pl_PL.UTF-8");  // the words as the Polish drawing has them
    BendLayout b = layout_of("bend_rm100_l600.txt");
    BendPlan plan = plan_bend(b, {"c:luk1.txt", 1, 1});
    EXPECT_EQ(plan.sheet.paper, "A4");
    EXPECT_DOUBLE_EQ(plan.sheet.width, 297);
    EXPECT_DOUBLE_EQ(plan.sheet.height, 210);
    EXPECT_TRUE(plan.fits);

    // The apex lies rm / sk * 100 cm = 5 cm right of the origin: 50 mm.
    ASSERT_EQ(plan.curve.size(), 33u);  // the apex and all 32 parts
    EXPECT_NEAR(plan.curve[0].x - plan.origin.x, 50.0, 1e-9);
    EXPECT_NEAR(plan.curve[0].y, plan.origin.y, 1e-9);
    for (std::size_t k = 1; k < plan.curve.size(); ++k) {
        const BendPart& part = b.parts[static_cast<std::size_t>(plan.numbers[k - 1] - 1)];
        EXPECT_NEAR(plan.curve[k].x, plan.origin.x + 10 * part.XS, 1e-9);
        EXPECT_NEAR(plan.curve[k].y, plan.origin.y - 10 * part.YS, 1e-9);  // Y up the page
        EXPECT_TRUE(inside_frame(plan.sheet, plan.curve[k]));
        EXPECT_EQ(plan.numbers[k - 1], static_cast<int>(k));
    }
    EXPECT_TRUE(plan.left_out.empty());
    // The closing part ends the curve at fm: 0.91 cm, 5.87 cm.
    EXPECT_NEAR(plan.curve.back().x - plan.origin.x, 9.1, 1e-9);
    EXPECT_NEAR(plan.origin.y - plan.curve.back().y, 58.7, 1e-9);
    std::vector<PagePoint> offsets = offset_points(plan.sheet);
    ASSERT_EQ(offsets.size(), 24u);  // the parts from the ninth to the last
    EXPECT_NEAR(offsets[0].x, plan.origin.x + 10 * b.parts[8].XO, 1e-9);
    EXPECT_NEAR(offsets[0].y, plan.origin.y - 10 * b.parts[8].YO, 1e-9);
    EXPECT_NEAR(offsets.back().x - plan.origin.x, -5.3, 1e-9);  // left of the Y axis
    EXPECT_TRUE(inside_frame(plan.sheet, offsets.back()));
    EXPECT_TRUE(has_text(plan.sheet, "rm = 100.000 m"));
    EXPECT_TRUE(has_text(plan.sheet, "fm = 54.714°      części: 32"));
    EXPECT_TRUE(has_text(plan.sheet, "skala 1:2000"));
    EXPECT_FALSE(has_text(plan.sheet, "cofa się"));
}

// A part that steps back behind the angle reached, its point far off the
// bend, stays off the plan and is named.  The real program ends the bend
// with its closing part at fm, so this layout is made here: the report's
// parts and one more that steps back.
TEST(BendPlan, APartSteppingBackStaysOffThePlan) {
    MessagesIn polish("pl_PL.UTF-8");  // the words as the Polish drawing has them
    BendLayout b = layout_of("bend_rm100_l600.txt");
    BendPart back = b.parts[30];
    back.XS = 3572.30, back.YS = -2521.64, back.XO = 3570.84, back.YO = -2523.67;
    b.parts.push_back(back);
    BendPlan plan = plan_bend(b, {"c:luk1.txt", 1, 1});
    EXPECT_EQ(plan.left_out, std::vector<int>{33});
    ASSERT_EQ(plan.curve.size(), 33u);
    EXPECT_EQ(plan.numbers.back(), 32);
    EXPECT_EQ(offset_points(plan.sheet).size(), 24u);
    EXPECT_EQ(plan.sheet.paper, "A4");  // the far point takes no room
    for (PagePoint p : plan.curve) EXPECT_TRUE(inside_frame(plan.sheet, p));
    EXPECT_TRUE(has_text(plan.sheet, "część 33 cofa się za koniec łuku: poza planem"));
}

// The box a part number covers on the page: digits some 0.6 of the font
// high wide, capitals 0.72 of it high about the middle.
struct Box {
    double x0, y0, x1, y1;
};

Box number_box(const SheetText& t) {
    double w = 0.6 * t.size * static_cast<double>(t.text.size());
    double h = 0.72 * t.size;
    double before = text_before_anchor(t.align);
    return {t.at.x - before * w, t.at.y - h / 2, t.at.x + (1 - before) * w, t.at.y + h / 2};
}

bool boxes_meet(const Box& a, const Box& b) {
    return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

double distance_to_box(PagePoint p, const Box& b) {
    double dx = std::max({b.x0 - p.x, 0.0, p.x - b.x1}),
           dy = std::max({b.y0 - p.y, 0.0, p.y - b.y1});
    return std::hypot(dx, dy);
}

// Every part keeps its number, and no number covers another or a point of
// the curve, however crowded the short parts at the end of the bend are.
TEST(BendPlan, EveryPartNumberIsWrittenClearOfTheOthers) {
    for (auto [name, k] : {std::pair{"bend_rm100_l600.txt", 0}, {"bend_two_layouts.txt", 1}}) {
        BendLayout b = layout_of(name, static_cast<std::size_t>(k));
        BendPlan plan = plan_bend(b, {"r", 1, 1});
        ASSERT_EQ(plan.number_at.size(), b.parts.size()) << name;
        std::vector<Box> boxes;
        for (std::size_t j = 0; j < plan.number_at.size(); ++j) {
            const SheetText* found = nullptr;
            for (const SheetText& t : plan.sheet.texts)
                if (t.text == std::to_string(j + 1) && t.at.x == plan.number_at[j].x &&
                    t.at.y == plan.number_at[j].y)
                    found = &t;
            ASSERT_NE(found, nullptr) << name << " part " << j + 1;
            boxes.push_back(number_box(*found));
            EXPECT_TRUE(inside_frame(plan.sheet, plan.number_at[j])) << name << " part " << j + 1;
        }
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            for (std::size_t j = i + 1; j < boxes.size(); ++j)
                EXPECT_FALSE(boxes_meet(boxes[i], boxes[j]))
                    << name << " parts " << i + 1 << ", " << j + 1;
            for (PagePoint p : plan.curve)
                EXPECT_GT(distance_to_box(p, boxes[i]), 0.55) << name << " part " << i + 1;
        }
    }
}

TEST(BendPlan, ABiggerBendTakesBiggerPaperAtTheSameScale) {
    BendLayout b = layout_of("bend_rm100_l600.txt");
    struct Case {
        double factor;
        const char* paper;
    };
    // The plan of the fixture is about 7.5 cm high: three times it needs A3.
    for (Case c : {Case{1, "A4"}, Case{3, "A3"}, Case{5, "A2"}, Case{7, "A1"}, Case{10, "A0"}}) {
        BendPlan plan = plan_bend(enlarged(b, c.factor), {"r", 1, 1});
        EXPECT_EQ(plan.sheet.paper, c.paper) << c.factor;
        EXPECT_NEAR(plan.curve[0].x - plan.origin.x, 50.0 * c.factor, 1e-9);
        for (PagePoint p : plan.curve) EXPECT_TRUE(inside_frame(plan.sheet, p)) << c.factor;
        for (PagePoint p : offset_points(plan.sheet))
            EXPECT_TRUE(inside_frame(plan.sheet, p)) << c.factor;
    }
    BendPlan beyond_a0 = plan_bend(enlarged(b, 25), {"r", 1, 1});
    EXPECT_EQ(beyond_a0.sheet.paper, "");
    EXPECT_TRUE(beyond_a0.fits);
    for (PagePoint p : beyond_a0.curve) EXPECT_TRUE(inside_frame(beyond_a0.sheet, p));
    EXPECT_FALSE(plan_bend(enlarged(b, 200), {"r", 1, 1}).fits);
}

TEST(BendPlan, TitleNumbersTheLayoutsOfOneReport) {
    MessagesIn polish("pl_PL.UTF-8");  // the words as the Polish drawing has them
    BendPlan second = plan_bend(layout_of("bend_two_layouts.txt", 1), {"luk", 2, 2});
    EXPECT_TRUE(has_text(second.sheet, "układ 2 z 2"));
    EXPECT_TRUE(has_text(second.sheet, "rm = 150.000 m      l = 500.000 m      sm = 125.000 m"));
    EXPECT_TRUE(has_text(second.sheet, "fm = 30.396°      części: 26"));
    BendPlan alone = plan_bend(layout_of("bend_rm100_l600.txt"), {"luk", 1, 1});
    EXPECT_FALSE(has_text(alone.sheet, "układ"));
}

TEST(ChannelSheet, ScalesAreRoundNumbersThatFitTheRoom) {
    struct Case {
        double metres, room, scale;
    };
    const Case cases[] = {{155.4, 215, 1000}, {4.524, 38, 200}, {1, 1000, 1},
                          {0.21, 100, 2.5},   {60, 120, 500},   {3.0, 30, 100}};
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(scale_for(c.metres, c.room), c.scale) << c.metres;
}

TEST(ChannelSheet, BothSectionsStandToOneScaleOnOneCentreLine) {
    MessagesIn polish("pl_PL.UTF-8");  // the words as the Polish drawing has them
    ChannelDesign d = design_of("channel_q350.txt");
    ChannelSheet cs = plan_channel(d, {"wyn1", 1, 1});
    ASSERT_TRUE(cs.drawable);
    EXPECT_EQ(cs.sheet.paper, "A4");
    EXPECT_DOUBLE_EQ(cs.sheet.width, 297);
    // The widest bank tops: 80 + 2 * 2 * (3.00 + 0.3 * 4.51) = 97.4 m in
    // 215 mm; the deepest section with its bank: 1.3 * 4.51 = 5.9 m in 38 mm.
    EXPECT_DOUBLE_EQ(cs.across, 500);
    EXPECT_DOUBLE_EQ(cs.down, 200);

    EXPECT_DOUBLE_EQ(cs.before.slope, 2);
    EXPECT_DOUBLE_EQ(cs.before.surface, 80 + 2 * 2 * 3.0);
    EXPECT_DOUBLE_EQ(cs.after.slope, (68.56 - 50.52) / (2 * 4.51));
    EXPECT_DOUBLE_EQ(cs.after.surface, 68.56);

    const SectionOnPage& a = cs.after_on_page;
    const SectionOnPage& b = cs.before_on_page;
    EXPECT_NEAR(a.surface_right.x - a.surface_left.x, 68.56 * 2, 1e-9);  // mm at 1:500
    EXPECT_NEAR(a.bottom_right.x - a.bottom_left.x, 50.52 * 2, 1e-9);
    EXPECT_NEAR(a.bottom_left.y - a.surface_left.y, 4.51 * 5, 1e-9);  // mm at 1:200
    EXPECT_NEAR(b.surface_right.x - b.surface_left.x, 92.0 * 2, 1e-9);
    EXPECT_NEAR(b.bottom_left.y - b.surface_left.y, 3.0 * 5, 1e-9);
    EXPECT_NEAR((a.bottom_left.x + a.bottom_right.x) / 2, (b.bottom_left.x + b.bottom_right.x) / 2,
                1e-9);
    EXPECT_LT(b.bottom_left.y, a.surface_left.y);  // before above after
    for (PagePoint p : {a.bottom_left, a.surface_right, b.bottom_right, b.surface_left})
        EXPECT_TRUE(inside_frame(cs.sheet, p));

    for (const char* t :
         {"student: Jan Kowalski", "Q = 350.00 m³/s", "I = 0.000300", "Qr1 = 1.708595 kg/s",
          "Qr = 1.373394 kg/s", "Qrd1 = 57.6077", "Qrd = 46.3059", "b0 = 50.52 m", "Hn = 4.51 m",
          "H = 3.92 m", "1:2.00", "poziomo 1:500, pionowo 1:200 (przewyższenie 2.5×)"})
        EXPECT_TRUE(has_text(cs.sheet, t)) << t;
}

// The drawings speak the language of the messages, as plot-report's
// messages do: English where no catalogue fits (C), the numbers the same.
TEST(DrawingWords, TheHeadingsAndTitleBlocksFollowTheLanguageOfTheMessages) {
    ChannelSheet cs = plan_channel(design_of("channel_q350.txt"), {"wyn1", 2, 3});
    for (const char* t :
         {"Normal cross-section of the channel before and after regulation",
          "scale: across 1:500, down 1:200 (heights exaggerated 2.5×)", "Before regulation",
          "report: wyn1      design 2 of 3", "before:  Qr1 = 1.708595 kg/s   Qrd1 = 57.6077 m³/day",
          "student: Jan Kowalski"})
        EXPECT_TRUE(has_text(cs.sheet, t)) << t;
    BendPlan plan = plan_bend(layout_of("bend_two_layouts.txt", 1), {"luk", 2, 2});
    for (const char* t : {"scale 1:2000", "fm = 30.396°      parts: 26      layout 2 of 2",
                          "report: luk", "●  end of a part (XS, YS)      ○  offset point (XO, YO)"})
        EXPECT_TRUE(has_text(plan.sheet, t)) << t;
    for (const char* polish : {"skala", "raport", "części", "Przed"}) {
        EXPECT_FALSE(has_text(cs.sheet, polish)) << polish;
        EXPECT_FALSE(has_text(plan.sheet, polish)) << polish;
    }
}

TEST(ChannelSheet, ASectionWithoutRealShapeIsNotDrawn) {
    ChannelDesign d = design_of("channel_q350.txt");
    ChannelDesign flat = d, negative = d, no_depth = d;
    flat.results.Hn = 0;
    negative.data.values.b01 = -1;
    no_depth.data.values.H1 = 0;
    for (const ChannelDesign& bad : {flat, negative, no_depth}) {
        ChannelSheet cs = plan_channel(bad, {"r", 1, 1});
        EXPECT_FALSE(cs.drawable);
        EXPECT_TRUE(cs.sheet.lines.empty());
    }
}

}  // namespace
