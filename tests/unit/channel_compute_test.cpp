// The regime computation of the regulated channel: the width equation, the
// width iteration and what it leaves in Bp, the results, and the stops.
#include <bit>
#include <cmath>
#include <cstdint>
#include <initializer_list>

#include <gtest/gtest.h>

#include "channel/channel.h"

namespace {

// A lowland river before regulation: 350 m3/s on a slope of 0.3 per mille,
// 80 m bottom, 3 m deep, banks 1:2, 2 mm sand.
ChannelData river() {
    ChannelData data{};
    set_channel_defaults(data);
    data.Q = 350.0;
    data.I = 0.0003;
    data.v1 = 1.2;
    data.b01 = 80.0;
    data.H1 = 3.0;
    data.m = 2.0;
    data.d1 = 0.002;
    data.Akl = 0.5;
    data.ALFAr = 0.8;
    data.ALFAd = 0.9;
    return data;
}

// The same river with steep banks and a mean velocity just above the
// critical one: the transport target is small, and the squared balance has
// roots on both sides of v = v0.
ChannelData slow_river(double m, double v1, double ALFAr) {
    ChannelData data = river();
    data.m = m;
    data.v1 = v1;
    data.ALFAr = ALFAr;
    return data;
}

std::uint64_t bits(Real x) { return std::bit_cast<std::uint64_t>(x.v); }

// A result record filled with a value no computation yields, to see that a
// run without result leaves it alone.
ChannelResult marked_result() {
    ChannelResult r;
    for (Real* f : {&r.B, &r.H, &r.b0, &r.Hn, &r.v, &r.v0, &r.n, &r.Qr, &r.Qr1, &r.Qrd, &r.Qrd1})
        *f = -12345.0;
    return r;
}

void expect_untouched(const ChannelResult& r) {
    for (Real f : {r.B, r.H, r.b0, r.Hn, r.v, r.v0, r.n, r.Qr, r.Qr1, r.Qrd, r.Qrd1})
        EXPECT_EQ(f.v, -12345.0);
}

// The sediment discharge formula in plain double.
double discharge(double b, double d, double v, double vc, double h) {
    return b * 0.95 * std::sqrt(d) * std::pow(v / vc, 3.0) * (v - vc) * std::pow(d / h, 0.25);
}

// The critical velocity at which sediment of diameter d starts to move at
// depth h, in plain double.
double critical(double h, double d) { return 4.4 * std::pow(h, 1.0 / 6) * std::pow(d, 1.0 / 3); }

}  // namespace

TEST(ChannelDefaults, SetOnlyStreamsPorosityAndAssumedWidth) {
    ChannelData data{};
    set_channel_defaults(data);
    EXPECT_EQ(data.m1, 1);
    EXPECT_EQ(data.p.v, 0.033);
    EXPECT_EQ(data.Bp.v, 60.0);
    for (Real f : {data.Q, data.I, data.v1, data.b01, data.H1, data.m, data.d1, data.Akl,
                   data.ALFAr, data.ALFAd})
        EXPECT_EQ(f.v, 0.0);
}

// The expanded width equation against the balance it comes from:
// f(x) = (x^3 Sa^6 / (4 m2)) ((x^2 - 4 m x H) (v^3 (v - v0))^2 - (Gr H^(3/4))^2)
// with H = B2H / x^2, v = x / Sa, v0 = u0 H^(1/6).
TEST(WidthEquation, ExpandedFormEqualsSquaredBalance) {
    for (ChannelData data : {river(), slow_river(0.6, 0.683, 0.8)}) {
        ChannelCoefficients k;
        compute_coefficients(data, k);
        const double Sa = k.Sa.v, m = data.m.v, m2 = k.m2.v, Gr = k.Gr.v;
        for (double x : {20.0, 35.0, 45.0, 60.0, 68.5, 90.0, 150.0, 400.0}) {
            SCOPED_TRACE(x);
            Real f, fprime;
            width_equation(k.c, x, f, fprime);
            const double H = k.B2H.v / (x * x);
            const double v = x / Sa;
            const double v0 = k.u0.v * std::pow(H, 1.0 / 6);
            const double t = std::pow(v, 3.0) * (v - v0);
            const double g = Gr * std::pow(H, 0.75);
            const double balance = (x * x - 4 * m * x * H) * t * t - g * g;
            const double expected = std::pow(x, 3.0) * std::pow(Sa, 6.0) / (4 * m2) * balance;
            EXPECT_NEAR(f.v, expected, 1e-9 * std::fabs(expected));
        }
    }
}

// f' of the expanded form against the slope of f between neighbouring widths.
TEST(WidthEquation, DerivativeIsSlopeOfF) {
    ChannelCoefficients k;
    compute_coefficients(river(), k);
    for (double x : {30.0, 55.0, 68.5, 120.0, 300.0}) {
        SCOPED_TRACE(x);
        const double h = x * 1e-5;
        Real f_lo, f_hi, f, fprime, unused;
        width_equation(k.c, x - h, f_lo, unused);
        width_equation(k.c, x + h, f_hi, unused);
        width_equation(k.c, x, f, fprime);
        const double slope = (f_hi.v - f_lo.v) / (2 * h);
        EXPECT_NEAR(fprime.v, slope, 1e-6 * std::fabs(slope) + 1e-9 * std::fabs(f.v) / x);
    }
}

// The river designed from the default assumed width of 60 m.
class ChannelRiver : public ::testing::Test {
protected:
    void SetUp() override {
        data = river();
        ASSERT_TRUE(compute_channel(data, r));
        compute_coefficients(data, k);
    }
    ChannelData data;
    ChannelResult r;
    ChannelCoefficients k;
};

TEST_F(ChannelRiver, ResultSatisfiesTheSectionIdentities) {
    const double Q = 350, I = 0.0003, m = 2, d = 0.9 * 0.002, p = 0.033;
    // Akl held: B^2 H = Q Sa with Sa = sqrt(d Akl / Km1) / I.
    const double Km1 = 35.66916 / (3.14159 * 3.14159);
    const double Sa = std::sqrt(d * 0.5 / Km1) / I;
    EXPECT_NEAR(r.B.v * r.B.v * r.H.v, Q * Sa, 1e-9 * Q * Sa);
    // Continuity.
    EXPECT_NEAR(r.B.v * r.H.v * r.v.v, Q, 1e-9 * Q);
    // Trapezoid of surface width B, banks 1:m, area B H.
    EXPECT_NEAR(r.b0.v + 2 * m * r.Hn.v, r.B.v, 1e-9 * r.B.v);
    EXPECT_NEAR((r.b0.v + m * r.Hn.v) * r.Hn.v, r.B.v * r.H.v, 1e-9 * r.B.v * r.H.v);
    EXPECT_GT(r.b0.v, 0.0);
    // Manning with the hydraulic radius taken as H: v = H^(2/3) sqrt(I) / n.
    EXPECT_NEAR(r.n.v * r.v.v, std::pow(r.H.v, 2.0 / 3) * std::sqrt(I), 1e-9);
    EXPECT_NEAR(r.v0.v, critical(r.H.v, d), 1e-12);
    // Discharges before and after, and their daily deposit volumes.
    const double v01 = critical(3, 0.002);
    const double Qr1 = discharge(80, 0.002, 1.2, v01, 3);
    EXPECT_NEAR(r.Qr1.v, Qr1, 1e-12 * Qr1);
    EXPECT_NEAR(r.Qr.v, discharge(r.b0.v, d, r.v.v, r.v0.v, r.H.v), 1e-12 * Qr1);
    EXPECT_NEAR(r.Qrd.v, 32.6037735849 * r.Qr.v / (1 - p), 1e-12 * r.Qrd.v);
    EXPECT_NEAR(r.Qrd1.v, 32.6037735849 * r.Qr1.v / (1 - p), 1e-12 * r.Qrd1.v);
}

TEST_F(ChannelRiver, IterationStopsWithinToleranceNotAtTheRoot) {
    // The balance holds to within what the tolerance leaves, not exactly.
    const double target = 0.8 * r.Qr1.v;
    EXPECT_NE(r.Qr.v, target);
    EXPECT_NEAR(r.Qr.v, target, 0.02 * target);
    // At the root itself, a few more steps on, the discharges balance, worked
    // out from the data alone.
    Real x = r.B;
    for (int i = 0; i < 5; ++i) x = newton_step(k.c, x);
    const double Q = 350, m = 2, d = 0.9 * 0.002;
    const double Sa = std::sqrt(d * 0.5 / (35.66916 / (3.14159 * 3.14159))) / 0.0003;
    const double H = Q * Sa / (x.v * x.v);
    const double v = Q / (x.v * H);
    const double b0 = std::sqrt(x.v * x.v - 4 * m * x.v * H);
    EXPECT_NEAR(discharge(b0, d, v, critical(H, d), H), target, 1e-9 * target);
    // Bp holds the width from which the last step started.
    EXPECT_NE(data.Bp.v, 60.0);
    EXPECT_EQ(bits(newton_step(k.c, data.Bp)), bits(r.B));
    EXPECT_LE(std::fabs(r.B.v - data.Bp.v) / r.B.v, 0.01);
}

TEST_F(ChannelRiver, RerunTakesOneStepToTheSameWidth) {
    const Real Bp = data.Bp;
    ChannelResult again = marked_result();
    ASSERT_TRUE(compute_channel(data, again));
    EXPECT_EQ(bits(data.Bp), bits(Bp));
    const Real a[] = {r.B, r.H, r.b0, r.Hn, r.v, r.v0, r.n, r.Qr, r.Qr1, r.Qrd, r.Qrd1};
    const Real b[] = {again.B, again.H,  again.b0,  again.Hn,  again.v,   again.v0,
                      again.n, again.Qr, again.Qr1, again.Qrd, again.Qrd1};
    for (int i = 0; i < 11; ++i) EXPECT_EQ(bits(a[i]), bits(b[i])) << "field " << i;
}

TEST_F(ChannelRiver, OtherStartingWidthsGiveNearlyTheSameWidth) {
    for (double start : {120.0, 68.6, 300.0}) {
        SCOPED_TRACE(start);
        ChannelData other = river();
        other.Bp = start;
        ChannelResult s;
        ASSERT_TRUE(compute_channel(other, s));
        EXPECT_NEAR(s.B.v, r.B.v, 0.01 * r.B.v);
    }
    // A start within the tolerance of the width: one step, Bp kept.
    ChannelData near = river();
    near.Bp = 68.6;
    ChannelResult s;
    ASSERT_TRUE(compute_channel(near, s));
    EXPECT_EQ(near.Bp.v, 68.6);
    EXPECT_EQ(bits(s.B), bits(newton_step(k.c, 68.6)));
}

// A wide channel: from 60 m the first step overshoots into overflow (see the
// stops below); from a start near the width it converges.
TEST(ChannelWide, ConvergesFromAStartNearTheWidth) {
    ChannelData data = river();
    data.Q = 2000.0;
    data.I = 0.0002;
    data.v1 = 1.5;
    data.b01 = 200.0;
    data.H1 = 4.0;
    data.Bp = 250.0;
    ChannelResult r;
    ASSERT_TRUE(compute_channel(data, r));
    EXPECT_NEAR(r.B.v, 143.27, 0.01);
    EXPECT_NEAR(r.B.v * r.H.v * r.v.v, 2000.0, 1e-8);
}

TEST(ChannelNoResult, MeanVelocityNotAboveCritical) {
    ChannelCoefficients k;
    compute_coefficients(river(), k);
    // v01 does not depend on v1: the critical velocity itself, then below it.
    for (double v1 : {k.v01.v, std::nextafter(k.v01.v, 0.0), 0.5}) {
        SCOPED_TRACE(v1);
        ChannelData data = river();
        data.v1 = v1;
        data.Bp = 50.0;  // a start whose first step would fail: no step is taken
        ChannelResult r = marked_result();
        EXPECT_FALSE(compute_channel(data, r));
        EXPECT_EQ(data.Bp.v, 50.0);
        expect_untouched(r);
    }
    ChannelData just_above = river();
    just_above.v1 = std::nextafter(k.v01.v, 1.0);
    ChannelResult r;
    EXPECT_TRUE(compute_channel(just_above, r));
}

// On these data the steps settle into an alternation between about 34.4 m
// and 39.8 m, 15 % apart: the run ends at the bound with no result and gives
// the assumed width back.
TEST(ChannelNoResult, AlternatingIterationEndsAtTheBound) {
    ChannelData data = slow_river(0.6, 0.683, 0.8);
    data.Bp = 36.0;
    ChannelCoefficients k;
    compute_coefficients(data, k);
    ASSERT_GT(data.v1.v, k.v01.v);
    Real x = 36.0;
    for (int i = 0; i < 200; ++i) x = newton_step(k.c, x);
    const Real y = newton_step(k.c, x);
    EXPECT_GT(std::fabs(y.v - x.v) / y.v, 0.1);
    EXPECT_NEAR(newton_step(k.c, y).v, x.v, 1e-9 * x.v);

    ChannelResult r = marked_result();
    EXPECT_FALSE(compute_channel(data, r));
    EXPECT_EQ(data.Bp.v, 36.0);
    expect_untouched(r);
}

// At a root of the squared balance where v < v0 the discharge after
// regulation is none; the one before is kept.
TEST(ChannelResultCleared, DischargeAfterIsZeroBelowCriticalVelocity) {
    ChannelData data = slow_river(0.5, 0.67, 0.5);
    data.Bp = 30.0;
    ChannelResult r;
    ASSERT_TRUE(compute_channel(data, r));
    EXPECT_GT(r.v0.v, r.v.v);
    EXPECT_EQ(r.Qr.v, 0.0);
    EXPECT_EQ(r.Qrd.v, 0.0);
    const double d = 0.9 * 0.002;
    const double Qr1 = discharge(80, 0.002, 0.67, critical(3, 0.002), 3);
    EXPECT_GT(Qr1, 0.0);
    EXPECT_NEAR(r.Qr1.v, Qr1, 1e-12 * Qr1);
    EXPECT_NEAR(r.Qrd1.v, 32.6037735849 * Qr1 / (1 - 0.033), 1e-12 * r.Qrd1.v);
    // The other branch of the squared balance: the formula gives -ALFAr Qr1.
    const double formula = discharge(r.b0.v, d, r.v.v, r.v0.v, r.H.v);
    EXPECT_NEAR(formula, -0.5 * Qr1, 0.02 * 0.5 * Qr1);
}

// A narrow start on a channel with steep banks: the iteration ends on a width
// just below 4 m H, where the bottom width has no real value.
TEST(ChannelStops, NarrowBankDataOfTheTableEndBelowFourMH) {
    ChannelData data = slow_river(0.7, 0.6665, 0.5);
    ChannelCoefficients k;
    compute_coefficients(data, k);
    ASSERT_GT(data.v1.v, k.v01.v);
    Real Bp = 33.5;
    Real B = newton_step(k.c, Bp);
    while (std::fabs(B.v - Bp.v) / B.v > 0.01) {
        Bp = B;
        B = newton_step(k.c, Bp);
    }
    const double H = k.B2H.v / (B.v * B.v);
    EXPECT_LT(B.v, 4 * 0.7 * H);
}

struct StopCase {
    const char* what;
    void (*change)(ChannelData&);
    int code;
};

TEST(ChannelStops, BadValuesStopWithTheirCode) {
    static const StopCase cases[] = {
        {"no streams", [](ChannelData& d) { d.m1 = 0; }, 200},
        {"zero diameter", [](ChannelData& d) { d.d1 = 0.0; }, 207},
        {"negative diameter", [](ChannelData& d) { d.d1 = -0.002; }, 207},
        {"zero depth", [](ChannelData& d) { d.H1 = 0.0; }, 207},
        {"negative depth", [](ChannelData& d) { d.H1 = -3.0; }, 207},
        {"negative slope", [](ChannelData& d) { d.I = -0.0003; }, 207},
        {"zero flow", [](ChannelData& d) { d.Q = 0.0; }, 200},
        {"zero ALFAd", [](ChannelData& d) { d.ALFAd = 0.0; }, 207},
        {"negative ALFAd", [](ChannelData& d) { d.ALFAd = -0.9; }, 207},
        {"zero velocity", [](ChannelData& d) { d.v1 = 0.0; }, 207},
        {"negative velocity", [](ChannelData& d) { d.v1 = -1.2; }, 207},
        {"negative Akl", [](ChannelData& d) { d.Akl = -0.5; }, 207},
        {"zero slope", [](ChannelData& d) { d.I = 0.0; }, 200},
        {"zero bank slope", [](ChannelData& d) { d.m = 0.0; }, 200},
        {"zero Akl", [](ChannelData& d) { d.Akl = 0.0; }, 200},
        {"negative flow", [](ChannelData& d) { d.Q = -350.0; }, 207},
        {"zero start width", [](ChannelData& d) { d.Bp = 0.0; }, 207},
        {"negative start width", [](ChannelData& d) { d.Bp = -60.0; }, 207},
        {"first step lands on a negative width", [](ChannelData& d) { d.Bp = 50.0; }, 207},
        {"first step lands far above the width", [](ChannelData& d) { d.Bp = 40.0; }, 205},
        {"wide channel from the default start",
         [](ChannelData& d) {
             d.Q = 2000.0;
             d.I = 0.0002;
             d.v1 = 1.5;
             d.b01 = 200.0;
             d.H1 = 4.0;
         },
         205},
        {"width below 4 m H",
         [](ChannelData& d) {
             d = slow_river(0.7, 0.6665, 0.5);
             d.Bp = 33.5;
         },
         207},
        {"porosity 1", [](ChannelData& d) { d.p = 1.0; }, 200},
        {"all zero before any data entry",
         [](ChannelData& d) {
             d = ChannelData{};
             set_channel_defaults(d);
         },
         207},
    };
    for (const StopCase& c : cases) {
        SCOPED_TRACE(c.what);
        ChannelData data = river();
        c.change(data);
        ChannelResult r;
        EXPECT_EXIT(compute_channel(data, r), ::testing::ExitedWithCode(c.code), "");
    }
}
