// The stepping along the cosine bend: step counts and zone steps, the zone
// choice of every part, the closing of the layout, the stops on zero
// divisors, and the geometry of the layout against an independent
// integration of the cosine curve.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "bench/plain_bend.h"
#include "bend/bend.h"
#include "bend/stepping.h"
#include "runtime/fatal_stop.h"

namespace {

BendData bend_data(double rm, double l) {
    BendData d;
    set_bend_defaults(d);
    d.rm = Real(rm);
    d.l = Real(l);
    d.sk = 2000;
    return d;
}

// Option d followed by option o: reset, counts, then parts until the last.
struct Layout {
    BendData data;
    BendState state;
    std::vector<PartResult> parts;
};

Layout lay_out(BendData data) {
    Layout run{data, BendState{}, {}};
    reset_bend_state(run.data, run.state);
    choose_step_counts(run.data, run.state);
    // A layout that never closes would run on for ever; no sound one comes
    // near this many parts.
    while (!run.state.last_part && run.parts.size() < 1000)
        run.parts.push_back(next_part(run.data, run.state));
    return run;
}

Layout lay_out(double rm, double l) { return lay_out(bend_data(rm, l)); }

// The angle each part started from: 0, then the fim of the part before.
double start_of(const Layout& run, std::size_t k) { return k == 0 ? 0.0 : run.parts[k - 1].fim.v; }

// ---------------------------------------------------------------------------
// Step counts, zone steps and closing tolerance.

TEST(BendStepCounts, RowsTestedStrictlyAndLastHoldingRowDecides) {
    struct Case {
        double fm;
        int a, b, c;
    };
    // The counts before option o are 2, 4, 6 (as if typed with option c);
    // at fm <= 7.5 they stay.
    const Case cases[] = {
        {-20.0, 2, 4, 6},
        {0.0, 2, 4, 6},
        {7.5, 2, 4, 6},
        {std::nextafter(7.5, 8.0), 5, 3, 3},
        {10.0, 5, 3, 3},
        {std::nextafter(10.0, 11.0), 6, 4, 4},
        {15.0, 6, 4, 4},
        {17.0, 7, 5, 5},
        {20.0, 7, 5, 5},
        {25.0, 8, 7, 7},
        {30.0, 8, 7, 7},
        {35.0, 9, 8, 8},
        {40.0, 9, 8, 8},
        {std::nextafter(40.0, 41.0), 10, 9, 9},
        {54.713531595909501, 10, 9, 9},
        {1000.0, 10, 9, 9},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(testing::Message() << "fm = " << t.fm);
        BendData d = bend_data(100, 600);
        d.a = 2;
        d.b = 4;
        d.c = 6;
        BendState s;
        s.fm = Real(t.fm);
        choose_step_counts(d, s);
        EXPECT_EQ(d.a, t.a);
        EXPECT_EQ(d.b, t.b);
        EXPECT_EQ(d.c, t.c);
        // Zone steps to the last bit: the fraction of fm first, then the count.
        EXPECT_EQ(s.dfi1.v, (0.7 * t.fm) / t.a);
        EXPECT_EQ(s.dfi2.v, (0.25 * t.fm) / t.b);
        EXPECT_EQ(s.dfi3.v, (0.04995 * t.fm) / t.c);
        EXPECT_EQ(s.eps.v, t.fm * 5e-05 - 1e-09);
    }
}

TEST(BendStepCounts, StepsAtFmZeroAreZeroAndToleranceNegative) {
    BendData d = bend_data(0, 0);
    BendState s;
    choose_step_counts(d, s);
    EXPECT_EQ(d.a, 3);
    EXPECT_EQ(s.dfi1.v, 0.0);
    EXPECT_EQ(s.dfi2.v, 0.0);
    EXPECT_EQ(s.dfi3.v, 0.0);
    EXPECT_EQ(s.eps.v, -1e-09);
}

TEST(BendStepCounts, ZeroCountOverriddenAboveFirstRow) {
    // A count typed as 0 (or 256) is harmless when fm sets the counts.
    BendData d = bend_data(100, 600);
    d.b = 0;
    BendState s;
    reset_bend_state(d, s);
    choose_step_counts(d, s);
    EXPECT_EQ(d.b, 9);
}

// ---------------------------------------------------------------------------
// Zone choice.

TEST(BendZones, ExactTieAtFirstZoneLimitAlreadyTakesSecondZoneStep) {
    // fm = 5 with a = 4: 0.7 * fm is 3.5 exactly and the sums of
    // dfi1 = 0.875 are exact, so the fourth sum meets the limit exactly and
    // the first zone keeps only three parts.  The step choice reads only fm
    // and the zone steps, so fm is set directly after the reset (rm and l
    // give fm = 5 up to rounding).
    BendData d = bend_data(100, 5 * 19.7391754562 * 100 / 180);
    d.a = 4;
    BendState s;
    reset_bend_state(d, s);
    ASSERT_NEAR(s.fm.v, 5.0, 1e-12);
    s.fm = Real(5.0);
    choose_step_counts(d, s);
    ASSERT_EQ(s.dfi1.v, 0.875);
    ASSERT_EQ(0.7 * 5.0, 3.5);

    const double expected_start[] = {0.0, 0.875, 1.75, 2.625};
    const bool expected_past[] = {false, false, true, true};
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(testing::Message() << "part " << k + 1);
        ASSERT_EQ(s.fi.v, expected_start[k]);
        PartResult r = next_part(d, s);
        const double step = k < 3 ? s.dfi1.v : s.dfi2.v;
        EXPECT_EQ(r.fim.v, expected_start[k] + step);
        EXPECT_EQ(r.past_zone1, expected_past[k]);
        EXPECT_FALSE(s.last_part);
    }
}

TEST(BendZones, SingleFirstZoneStepMeansFirstPartTakesSecondZoneStep) {
    BendData d = bend_data(100, 60);  // fm about 5.47: counts stay
    d.a = 1;
    BendState s;
    reset_bend_state(d, s);
    ASSERT_LE(s.fm.v, 7.5);
    choose_step_counts(d, s);
    ASSERT_EQ(d.a, 1);
    PartResult r = next_part(d, s);
    EXPECT_EQ(r.fim.v, 0.0 + s.dfi2.v);
    EXPECT_TRUE(r.past_zone1);
}

TEST(BendZones, PastZone1AgreesWithTheNextPartsChoice) {
    // past_zone1 of a part holds exactly when the next part does not take
    // the first-zone step; it never holds for a part followed by a
    // first-zone part.
    const double cases[][2] = {{100, 600}, {100, 60}, {50, 600}, {300, 700}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "rm = " << c[0] << ", l = " << c[1]);
        Layout run = lay_out(c[0], c[1]);
        for (std::size_t k = 0; k + 1 < run.parts.size(); ++k) {
            const bool next_first_zone =
                run.parts[k + 1].fim.v == run.parts[k].fim.v + run.state.dfi1.v;
            EXPECT_EQ(run.parts[k].past_zone1, !next_first_zone) << "part " << k + 1;
        }
    }
}

// ---------------------------------------------------------------------------
// Whole layouts.

TEST(BendRun, MinimumRadius100Length600) {
    Layout run = lay_out(100, 600);
    const BendState& s = run.state;
    EXPECT_EQ(run.data.a, 10);
    EXPECT_EQ(run.data.b, 9);
    EXPECT_EQ(run.data.c, 9);
    ASSERT_EQ(run.parts.size(), 32u);  // last_part first set by part 32

    // The first nine parts step by dfi1, the 10th to 20th by dfi2, the 21st to
    // 31st by dfi3: the tenth sum of dfi1 lies one unit in the last place above
    // 0.7 fm, so part 10 already takes dfi2.
    for (std::size_t k = 0; k < 31; ++k) {
        SCOPED_TRACE(testing::Message() << "part " << k + 1);
        const double step = k < 9 ? s.dfi1.v : k < 20 ? s.dfi2.v : s.dfi3.v;
        EXPECT_EQ(run.parts[k].fim.v, start_of(run, k) + step);
        EXPECT_EQ(run.parts[k].past_zone1, k >= 8);
    }
    const double limit1 = 0.7 * s.fm.v;
    EXPECT_EQ(run.parts[8].fim.v + s.dfi1.v, std::nextafter(limit1, 100.0));

    // The closing part steps from the angle reached to fm and ends there.
    const PartResult& last = run.parts[31];
    EXPECT_EQ(last.fim.v, s.fm.v);
    EXPECT_TRUE(last.past_zone1);
    EXPECT_GT(last.S.v, s.sm.v);
    EXPECT_LT(last.S.v - s.sm.v, 1e-6 * s.sm.v);
    EXPECT_GT(last.R.v, 1e6 * 100);  // radicand of a few units of rounding
    EXPECT_NEAR(s.th.v, s.fm.v * 3.14159 / 180, 1e-12);
}

TEST(BendRun, OppositeSignsGiveOnePartEndingAtFm) {
    for (const double sign : {1.0, -1.0}) {
        SCOPED_TRACE(testing::Message() << "rm sign " << sign);
        Layout run = lay_out(100 * sign, -600 * sign);
        ASSERT_LT(run.state.fm.v, 0.0);
        EXPECT_EQ(run.data.a, 3);  // counts stay
        ASSERT_EQ(run.parts.size(), 1u);
        EXPECT_EQ(run.parts[0].fim.v, run.state.fm.v);
    }
}

TEST(BendRun, TinyFmEndsBeforeTheClosingBranch) {
    // fm of about 9e-06 degree lies below the absolute term 5e-05 of the
    // last-part test: the first part, still a first-zone step, ends the run.
    Layout run = lay_out(1e6, 1);
    ASSERT_LT(run.state.fm.v, 5e-05);
    ASSERT_EQ(run.parts.size(), 1u);
    EXPECT_EQ(run.parts[0].fim.v, run.state.dfi1.v);
    EXPECT_LT(run.parts[0].fim.v, run.state.fm.v);
}

TEST(BendRun, SecondRunWithoutResetYieldsNoPart) {
    Layout run = lay_out(100, 600);
    const BendState before = run.state;
    choose_step_counts(run.data, run.state);
    EXPECT_TRUE(run.state.last_part);
    EXPECT_EQ(run.state.dfi1.v, before.dfi1.v);
    EXPECT_EQ(run.state.eps.v, before.eps.v);
    // A new option d starts at the apex again.
    reset_bend_state(run.data, run.state);
    EXPECT_FALSE(run.state.last_part);
    EXPECT_EQ(run.state.fi.v, 0.0);
    EXPECT_EQ(run.state.Ri.v, 100.0);
}

// ---------------------------------------------------------------------------
// Stops on zero divisors: code 200.

TEST(BendStepsDeathTest, ZeroCountStopsWhenCountsStay) {
    BendData d = bend_data(100, 60);  // fm <= 7.5: counts stay
    d.c = 0;
    BendState s;
    reset_bend_state(d, s);
    EXPECT_EXIT(choose_step_counts(d, s), testing::ExitedWithCode(200), "");
}

TEST(BendStepsDeathTest, ZeroRadiusStopsAtReset) {
    BendData d = bend_data(0, 600);
    BendState s;
    EXPECT_EXIT(reset_bend_state(d, s), testing::ExitedWithCode(200), "");
}

TEST(BendStepsDeathTest, ZeroLengthIsHarmlessAtResetButStopsAtFirstPart) {
    BendData d = bend_data(100, 0);
    BendState s;
    reset_bend_state(d, s);
    EXPECT_EQ(s.fm.v, 0.0);
    EXPECT_EQ(s.sm.v, 0.0);
    choose_step_counts(d, s);
    EXPECT_EXIT(next_part(d, s), testing::ExitedWithCode(200), "");
}

TEST(BendStepsDeathTest, LayoutBeforeAnyDataStopsAtFirstPart) {
    BendData d;
    set_bend_defaults(d);
    BendState s;
    choose_step_counts(d, s);
    EXPECT_EXIT(next_part(d, s), testing::ExitedWithCode(200), "");
}

// ---------------------------------------------------------------------------
// A stop inside a part: the curve point and the offset point are the part's
// values after its last sub-step, yet an earlier sub-step's point that
// passes the largest Real stops the program in that sub-step.

// Counts the sub-steps a part has told.
struct SubStepCount {
    int told = 0;
    void zone(int, Real) {}
    void substep(int i, Real, Real, Real, Real, Real) { told = i; }
};

struct TracedPart {
    BendData data;
    BendState state;
    SubStepCount trace;
};

void run_traced_part(void* context) {
    auto* run = static_cast<TracedPart*>(context);
    bend_stepping::formulas::next_part(run->data, run->state, run->trace);
}

// A part of 60 degrees of a bend of fm = 90 degrees, rm = 1e34, whose centre
// has been moved by hand to 0.7 rm short of the largest Real along X: at
// the first sub-step the curve point lies about rm beyond the centre, past
// the largest Real; by the last the direction has turned by 60 degrees and
// the point lies 0.43 rm beyond it, within range.
template <class N>
void far_out_part(BendDataOf<N>& d, BendStateOf<N>& s) {
    const double rm = 1e34;
    d.rm = N(rm);
    d.l = N(90.0 * 19.7391754562 * rm / 180.0);
    d.a = d.b = d.c = 3;
    d.sk = 2000;
    reset_bend_state(d, s);
    choose_step_counts(d, s);
    s.dfi1 = N(60.0);
    s.Xc = N(REAL_MAX - 0.7 * rm);
}

TEST(BendStops, CurvePointPastTheLargestStopsInItsOwnSubStep) {
    // On plain doubles the same part ends with every value a Real.
    PlainBendData pd;
    PlainBendState ps;
    far_out_part(pd, ps);
    const PlainPartResult plain = next_part(pd, ps);
    for (const double v : {plain.X, plain.Y, plain.XS, plain.YS, plain.XO, plain.YO}) {
        EXPECT_LT(std::fabs(v), REAL_MAX);
        EXPECT_GT(std::fabs(v), REAL_MIN);
    }

    TracedPart run;
    far_out_part(run.data, run.state);
    const FatalTrapped stop = fatal_trap_call(run_traced_part, &run);
    EXPECT_EQ(stop.code, 205);
    EXPECT_EQ(run.trace.told, 0);  // in the first sub-step, before it was told
}

// ---------------------------------------------------------------------------
// Geometry against the cosine curve.
//
// The layout follows the sine-generated curve: along the arc length s from
// the apex the direction of travel turns by
//     theta(s) = thetamax * sin(2 pi s / l),   thetamax = l / (2 pi rm),
// from the apex tangent, so its radius is R(s) = rm / cos(2 pi s / l).  In the
// program's frame (origin at the centre of curvature of the apex, apex at
// (rm, 0), angles from +X towards +Y) the apex tangent is +Y and the
// direction of travel is (-sin theta, cos theta), so the curve point is
//     x(s) = rm - integral_0^s sin theta,   y(s) = integral_0^s cos theta.
// This holds for either sign of rm and l.  Here pi has its full value and the
// integrals are taken by Simpson's rule.
//
// Each part is compared at the program's own S: the curve point X, Y is
// formed by the sub-steps from the direction angle and the radius alone,
// never from S, so comparing it with x(S), y(S) checks S and the point
// together.  fim is checked against theta(S), and the curvature rm / R
// against cos(2 pi S / l) (the curvature, not the radius, since the radius
// grows without bound at the end of the quarter length).
//
// The sub-steps carry the point along the arc of the radius at the start of
// each sub-step, uniform steps in the direction angle.  Near the end of the
// quarter length the radius grows without bound and such a sub-step falls
// short along the curve; the point then lags the curve by at most the sum of
// these shortfalls, which is what the tolerance of each part allows (with a
// small margin for the higher-order terms).  Away from the end that stays
// below a thousandth of sm and reaches a few thousandths at the end; a
// single part over the whole bend lags by some 6 % of sm.

struct CurvePoint {
    double x, y;
};

CurvePoint reference_point(double rm, double l, double s) {
    const double pi = std::numbers::pi;
    const double thetamax = l / (2 * pi * rm);
    auto theta = [&](double t) { return thetamax * std::sin(2 * pi * t / l); };
    const int n = 100000;
    const double h = s / n;
    double sx = 0, sy = 0;
    for (int j = 0; j <= n; ++j) {
        const double w = (j == 0 || j == n) ? 1 : (j % 2 ? 4 : 2);
        const double th = theta(j * h);
        sx += w * std::sin(th);
        sy += w * std::cos(th);
    }
    return {rm - sx * h / 3, sy * h / 3};
}

// The shortfall along the curve of 100 sub-steps from q0 to q1 (q the
// direction angle as a share of its largest value), each taken with the
// radius at its start: the arc length minus the sum of radius times angle.
double sub_step_shortfall(double rm, double l, double q0, double q1) {
    const double pi = std::numbers::pi;
    const double thetamax = l / (2 * pi * rm);
    auto arc = [&](double q) { return l / (2 * pi) * std::asin(q); };
    auto radius = [&](double q) { return rm / std::sqrt(1 - q * q); };
    double shortfall = 0;
    for (int j = 1; j <= 100; ++j) {
        const double a = q0 + (q1 - q0) * (j - 1) / 100;
        const double b = q0 + (q1 - q0) * j / 100;
        shortfall += (arc(b) - arc(a)) - radius(a) * thetamax * (b - a);
    }
    return std::fabs(shortfall);
}

void expect_on_cosine_curve(double rm, double l) {
    SCOPED_TRACE(testing::Message() << "rm = " << rm << ", l = " << l);
    const double pi = std::numbers::pi;
    Layout run = lay_out(rm, l);
    ASSERT_FALSE(run.parts.empty());
    ASSERT_TRUE(run.state.last_part);
    const double sm = std::fabs(run.state.sm.v);
    const double fm = run.state.fm.v;
    const double thetamax = l / (2 * pi * rm);
    double lag = 0;
    for (std::size_t k = 0; k < run.parts.size(); ++k) {
        SCOPED_TRACE(testing::Message() << "part " << k + 1);
        const PartResult& p = run.parts[k];
        lag += sub_step_shortfall(rm, l, start_of(run, k) / fm, p.fim.v / fm);
        const double tolerance = 1.02 * lag + 1e-6 * sm;

        const double S = p.S.v;
        const CurvePoint ref = reference_point(rm, l, S);
        EXPECT_NEAR(p.X.v, ref.x, tolerance);
        EXPECT_NEAR(p.Y.v, ref.y, tolerance);
        EXPECT_NEAR(p.fim.v * pi / 180, thetamax * std::sin(2 * pi * S / l),
                    1e-5 * std::fabs(thetamax));
        EXPECT_NEAR(rm / p.R.v, std::cos(2 * pi * S / l), 1e-5);

        // The offset point: on the radius through the curve point, 0.5 rm
        // nearer the centre; both on the drawing at 1:2000 in centimetres.
        const double th = p.fim.v * pi / 180;
        const double cm = 100.0 / 2000;
        EXPECT_NEAR(p.XS.v, p.X.v * cm, 1e-12 * sm);
        EXPECT_NEAR(p.YS.v, p.Y.v * cm, 1e-12 * sm);
        EXPECT_NEAR(p.XS.v - p.XO.v, 0.5 * rm * std::cos(th) * cm, 1e-5 * sm);
        EXPECT_NEAR(p.YS.v - p.YO.v, 0.5 * rm * std::sin(th) * cm, 1e-5 * sm);
    }
    // The layout ends at the end of the quarter length.
    const CurvePoint end = reference_point(rm, l, l / 4);
    EXPECT_NEAR(run.parts.back().X.v, end.x, 1.02 * lag + 1e-6 * sm);
    EXPECT_NEAR(run.parts.back().Y.v, end.y, 1.02 * lag + 1e-6 * sm);
}

TEST(BendGeometry, LayoutsFollowTheCosineCurve) {
    expect_on_cosine_curve(100, 600);  // the three zones and the closing part
    expect_on_cosine_curve(100, 60);   // gentle: fm <= 7.5, counts 3, 3, 3
    expect_on_cosine_curve(40, 600);   // sharp: fm far above 40
}

TEST(BendGeometry, OppositeSignsInOnePart) {
    expect_on_cosine_curve(100, -600);
    expect_on_cosine_curve(-100, 600);
}

}  // namespace
