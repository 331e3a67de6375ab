// Whether a drawing fits is decided before anything is drawn: a plan or a
// cross-section that cannot fit leaves an empty sheet and names the value at
// fault.
#include <gtest/gtest.h>

#include <string>

#include "plot/bend_plan.h"
#include "plot/channel_sheet.h"
#include "plot/paper.h"
#include "plot/report.h"
#include "plot_test_util.h"

namespace {

BendLayout fixture_layout() {
    return read_report(fixture("bend_rm100_l600.txt")).report.layouts.at(0);
}

bool drew_nothing(const Sheet& s) { return s.lines.empty() && s.texts.empty() && s.dots.empty(); }

TEST(Bounds, PlanBeyondTheLargestSheetIsNotDrawnAndNamesThePointFarthestOut) {
    struct Case {
        const char* name;
        void (*change)(BendLayout&);
        const char* misfit;
    };
    const Case cases[] = {
        {"XS", [](BendLayout& b) { b.parts[4].XS = 9999999; }, "XS = 9999999 cm of part 5"},
        {"YO", [](BendLayout& b) { b.parts[20].YO = -600; }, "YO = -600 cm of part 21"},
        {"rm", [](BendLayout& b) { b.rm = 1e12; }, "rm = 1e+12 m"},
        // The nearer of two points that both lie off the sheet is not named.
        {"two", [](BendLayout& b) { b.parts[1].XS = 1e6, b.parts[10].XO = -2e6; },
         "XO = -2e+06 cm of part 11"},
        {"largest", [](BendLayout& b) { b.parts[0].YS = 1.7976931348623157e308; },
         "YS = 1.7976931348623157e+308 cm of part 1"},
    };
    for (const Case& c : cases) {
        BendLayout b = fixture_layout();
        c.change(b);
        BendPlan plan = plan_bend(b, {"r", 1, 1});
        EXPECT_FALSE(plan.fits) << c.name;
        EXPECT_EQ(plan.misfit, c.misfit) << c.name;
        EXPECT_TRUE(drew_nothing(plan.sheet)) << c.name;
    }
    // Just inside the largest sheet it is drawn, on a page of its own.
    BendLayout b = fixture_layout();
    b.parts[31].XS = 480;
    BendPlan plan = plan_bend(b, {"r", 1, 1});
    EXPECT_TRUE(plan.fits);
    EXPECT_EQ(plan.misfit, "");
    EXPECT_LE(plan.sheet.width, LARGEST_PAGE);
    EXPECT_FALSE(drew_nothing(plan.sheet));
}

TEST(Bounds, ScalesStopAtTheSmallest) {
    struct Case {
        double metres, room, scale;
    };
    const Case cases[] = {
        {2.15e11, 215, 1e12},  // exactly onto the room at the smallest scale
        {2.16e11, 215, 0},     // beyond it
        {1e18, 215, 0},
        {1.7976931348623157e308, 215, 0},  // its millimetres overflow
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(scale_for(c.metres, c.room), c.scale) << c.metres;
}

TEST(Bounds, CrossSectionsOffTheSheetAtAnyScaleAreNotDrawn) {
    ChannelDesign d = read_report(fixture("channel_q350.txt")).report.designs.at(0);
    struct Case {
        const char* name;
        void (*change)(ChannelDesign&);
        const char* misfit;
    };
    const Case cases[] = {
        {"b01", [](ChannelDesign& x) { x.data.values.b01 = 1e18; }, "b01 = 1e+18 m"},
        {"H1", [](ChannelDesign& x) { x.data.values.H1 = 1e17; }, "H1 = 1e+17 m"},
        {"m", [](ChannelDesign& x) { x.data.values.m = 1e15; }, "m = 1e+15"},
        {"b0", [](ChannelDesign& x) { x.results.b0 = 5e11, x.results.B = 5e11 + 1; },
         "B = 500000000001 m"},
        {"H", [](ChannelDesign& x) { x.results.H = 1e11; }, "H = 1e+11 m"},
    };
    for (const Case& c : cases) {
        ChannelDesign x = d;
        c.change(x);
        ChannelSheet cs = plan_channel(x, {"r", 1, 1});
        EXPECT_FALSE(cs.drawable) << c.name;
        EXPECT_EQ(cs.misfit, c.misfit) << c.name;
        EXPECT_TRUE(drew_nothing(cs.sheet)) << c.name;
    }
}

}  // namespace
