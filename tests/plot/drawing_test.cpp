// The drawing model: where the points of the bend and the outlines of the
// cross-sections land on the page, at which scale and on which paper.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "plot/bend_plan.h"
#include "plot/channel_sheet.h"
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
    BendLayout b = layout_of("bend_rm100_l600.txt");
    BendPlan plan = plan_bend(b, {"c:luk1.txt", 1, 1});
    EXPECT_EQ(plan.sheet.paper, "A4");
    EXPECT_DOUBLE_EQ(plan.sheet.width, 297);
    EXPECT_DOUBLE_EQ(plan.sheet.height, 210);
    EXPECT_TRUE(plan.fits);

    // The apex lies rm / sk * 100 cm = 5 cm right of the origin: 50 mm.
    ASSERT_EQ(plan.curve.size(), 33u);  // the apex and 32 parts; part 33 steps back
    EXPECT_NEAR(plan.curve[0].x - plan.origin.x, 50.0, 1e-9);
    EXPECT_NEAR(plan.curve[0].y, plan.origin.y, 1e-9);
    for (std::size_t k = 1; k < plan.curve.size(); ++k) {
        const BendPart& part = b.parts[static_cast<std::size_t>(plan.numbers[k - 1] - 1)];
        EXPECT_NEAR(plan.curve[k].x, plan.origin.x + 10 * part.XS, 1e-9);
        EXPECT_NEAR(plan.curve[k].y, plan.origin.y - 10 * part.YS, 1e-9);  // Y up the page
        EXPECT_TRUE(inside_frame(plan.sheet, plan.curve[k]));
        EXPECT_EQ(plan.numbers[k - 1], static_cast<int>(k));
    }
    ASSERT_EQ(plan.left_out, std::vector<int>{33});
    EXPECT_EQ(plan.offsets.size(), 24u);  // parts 9 to 32
    EXPECT_NEAR(plan.offsets[0].x, plan.origin.x + 10 * b.parts[8].XO, 1e-9);
    EXPECT_TRUE(has_text(plan.sheet, "rm = 100.000 m"));
    EXPECT_TRUE(has_text(plan.sheet, "fm = 54.714°"));
    EXPECT_TRUE(has_text(plan.sheet, "skala 1:2000"));
    EXPECT_TRUE(has_text(plan.sheet, "część 33 cofa się"));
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
        for (PagePoint p : plan.offsets) EXPECT_TRUE(inside_frame(plan.sheet, p)) << c.factor;
    }
    BendPlan beyond_a0 = plan_bend(enlarged(b, 25), {"r", 1, 1});
    EXPECT_EQ(beyond_a0.sheet.paper, "");
    EXPECT_TRUE(beyond_a0.fits);
    for (PagePoint p : beyond_a0.curve) EXPECT_TRUE(inside_frame(beyond_a0.sheet, p));
    EXPECT_FALSE(plan_bend(enlarged(b, 200), {"r", 1, 1}).fits);
}

TEST(BendPlan, TitleNumbersTheLayoutsOfOneReport) {
    BendPlan second = plan_bend(layout_of("bend_two_layouts.txt", 1), {"luk", 2, 2});
    EXPECT_TRUE(has_text(second.sheet, "układ 2 z 2"));
    EXPECT_TRUE(has_text(second.sheet, "rm = 300.000 m"));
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
    ChannelDesign d = design_of("channel_q350.txt");
    ChannelSheet cs = plan_channel(d, {"wyn1", 1, 1});
    ASSERT_TRUE(cs.drawable);
    EXPECT_EQ(cs.sheet.paper, "A4");
    EXPECT_DOUBLE_EQ(cs.sheet.width, 297);
    // The widest bank tops: 142 + 2 * 2 * (2.30 + 0.3 * 3.48) = 155.4 m in
    // 215 mm; the deepest section with its bank: 1.3 * 3.48 = 4.5 m in 38 mm.
    EXPECT_DOUBLE_EQ(cs.across, 1000);
    EXPECT_DOUBLE_EQ(cs.down, 200);

    EXPECT_DOUBLE_EQ(cs.before.slope, 2);
    EXPECT_DOUBLE_EQ(cs.before.surface, 142 + 2 * 2 * 2.3);
    EXPECT_DOUBLE_EQ(cs.after.slope, (92.14 - 78.22) / (2 * 3.48));
    EXPECT_DOUBLE_EQ(cs.after.surface, 92.14);

    const SectionOnPage& a = cs.after_on_page;
    const SectionOnPage& b = cs.before_on_page;
    EXPECT_NEAR(a.surface_right.x - a.surface_left.x, 92.14, 1e-9);  // mm at 1:1000
    EXPECT_NEAR(a.bottom_right.x - a.bottom_left.x, 78.22, 1e-9);
    EXPECT_NEAR(a.bottom_left.y - a.surface_left.y, 3.48 * 5, 1e-9);  // mm at 1:200
    EXPECT_NEAR(b.surface_right.x - b.surface_left.x, 151.2, 1e-9);
    EXPECT_NEAR(b.bottom_left.y - b.surface_left.y, 2.3 * 5, 1e-9);
    EXPECT_NEAR((a.bottom_left.x + a.bottom_right.x) / 2, (b.bottom_left.x + b.bottom_right.x) / 2, 1e-9);
    EXPECT_LT(b.bottom_left.y, a.surface_left.y);  // before above after
    for (PagePoint p : {a.bottom_left, a.surface_right, b.bottom_right, b.surface_left})
        EXPECT_TRUE(inside_frame(cs.sheet, p));

    for (const char* t : {"student: Jan Wiśniewski", "Q = 350.00 m³/s", "I = 0.000300",
                          "Qr1 = 1.917362 kg/s", "Qr = 1.540682 kg/s", "Qrd1 = 64.6466",
                          "Qrd = 51.9463", "b0 = 78.22 m", "Hn = 3.48 m", "1:2.00",
                          "poziomo 1:1000, pionowo 1:200"})
        EXPECT_TRUE(has_text(cs.sheet, t)) << t;
}

TEST(ChannelSheet, ASectionWithoutRealShapeIsNotDrawn) {
    ChannelDesign d = design_of("channel_q350.txt");
    ChannelDesign flat = d, negative = d, no_depth = d;
    flat.results.Hn = 0;
    negative.data.b01 = -1;
    no_depth.data.H1 = 0;
    for (const ChannelDesign& bad : {flat, negative, no_depth}) {
        ChannelSheet cs = plan_channel(bad, {"r", 1, 1});
        EXPECT_FALSE(cs.drawable);
        EXPECT_TRUE(cs.sheet.lines.empty());
    }
}

}  // namespace
