// The plain twins of the computations (the programs' source on double, the
// benchmarks' baseline) against the checked computations: on data that meet
// no failure they give the same bits, on every path of the formulas: the
// discharge after regulation cleared below the critical velocity, no result
// below it or at the step bound, every row of the automatic step counts.  A
// plain operation that is not the checked one's (the C library's pow or atan
// for the project's own) shows here in the last bit.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <vector>

#include "bench/plain_bend.h"
#include "bench/plain_channel.h"

namespace {

std::uint64_t bits(Real x) { return std::bit_cast<std::uint64_t>(x.v); }
std::uint64_t bits(double x) { return std::bit_cast<std::uint64_t>(x); }

// ---------------------------------------------------------------------------
// channel

struct ChannelCase {
    const char* name;
    double Q, I, v1, b01, H1, m, d1, Akl, ALFAr, ALFAd;
    int m1;
    double Bp;
    bool found;
};

// The lowland river of the exercise and its variants.
constexpr ChannelCase CHANNELS[] = {
    {"river", 350, 0.0003, 1.2, 80, 3, 2, 0.002, 0.5, 0.8, 0.9, 1, 60, true},
    {"wide, from near its width", 2000, 0.0002, 1.5, 200, 4, 2, 0.002, 0.5, 0.8, 0.9, 1, 250, true},
    {"discharge after cleared", 350, 0.0003, 0.67, 80, 3, 0.5, 0.002, 0.5, 0.5, 0.9, 1, 30, true},
    {"alternating to the bound", 350, 0.0003, 0.683, 80, 3, 0.6, 0.002, 0.5, 0.8, 0.9, 1, 36,
     false},
    {"below the critical velocity", 350, 0.0003, 0.5, 80, 3, 2, 0.002, 0.5, 0.8, 0.9, 1, 60, false},
};

template <class N>
ChannelDataOf<N> channel_of(const ChannelCase& c) {
    ChannelDataOf<N> d;
    set_channel_defaults(d);
    d.Q = c.Q;
    d.I = c.I;
    d.v1 = c.v1;
    d.b01 = c.b01;
    d.H1 = c.H1;
    d.m = c.m;
    d.d1 = c.d1;
    d.Akl = c.Akl;
    d.ALFAr = c.ALFAr;
    d.ALFAd = c.ALFAd;
    d.m1 = static_cast<std::int16_t>(c.m1);
    d.Bp = c.Bp;
    return d;
}

TEST(PlainTwin, ChannelCoefficientsAndResultsToTheLastBit) {
    for (const ChannelCase& c : CHANNELS) {
        SCOPED_TRACE(c.name);
        ChannelData d = channel_of<Real>(c);
        PlainChannelData pd = channel_of<double>(c);

        ChannelCoefficients k;
        PlainChannelCoefficients pk;
        compute_coefficients(d, k);
        compute_coefficients(pd, pk);
        const Real kc[] = {k.d,  k.Km1,  k.v01,  k.kn,   k.u0,   k.Gr,   k.Sa,   k.B2H,
                           k.m2, k.c.c1, k.c.c2, k.c.c3, k.c.c4, k.c.c5, k.c.c6, k.c.c7};
        const double kp[] = {pk.d,  pk.Km1,  pk.v01,  pk.kn,   pk.u0,   pk.Gr,   pk.Sa,   pk.B2H,
                             pk.m2, pk.c.c1, pk.c.c2, pk.c.c3, pk.c.c4, pk.c.c5, pk.c.c6, pk.c.c7};
        for (int i = 0; i < 16; ++i) EXPECT_EQ(bits(kc[i]), bits(kp[i])) << "coefficient " << i;

        ChannelResult r;
        PlainChannelResult pr;
        const bool found = compute_channel(d, r);
        ASSERT_EQ(found, c.found);
        ASSERT_EQ(compute_channel(pd, pr), found);
        EXPECT_EQ(bits(d.Bp), bits(pd.Bp));
        if (!found) continue;
        const Real rc[] = {r.B, r.H, r.b0, r.Hn, r.v, r.v0, r.n, r.Qr, r.Qr1, r.Qrd, r.Qrd1};
        const double rp[] = {pr.B, pr.H,  pr.b0,  pr.Hn,  pr.v,   pr.v0,
                             pr.n, pr.Qr, pr.Qr1, pr.Qrd, pr.Qrd1};
        for (int i = 0; i < 11; ++i) EXPECT_EQ(bits(rc[i]), bits(rp[i])) << "result field " << i;
    }
}

// The case of the cleared discharge really takes that path.
TEST(PlainTwin, TheClearedDischargeCaseIsBelowTheCriticalVelocity) {
    const ChannelCase& cleared = CHANNELS[2];
    ASSERT_STREQ(cleared.name, "discharge after cleared");
    PlainChannelData pd = channel_of<double>(cleared);
    PlainChannelResult pr;
    ASSERT_TRUE(compute_channel(pd, pr));
    EXPECT_GT(pr.v0, pr.v);
    EXPECT_EQ(pr.Qr, 0.0);
}

// ---------------------------------------------------------------------------
// bend

template <class N>
BendDataOf<N> bend_of(double rm, double l) {
    BendDataOf<N> d;
    set_bend_defaults(d);
    d.rm = rm;
    d.l = l;
    d.sk = 2000;
    return d;
}

TEST(PlainTwin, BendLayoutsToTheLastBit) {
    // fm from about 1.7 degrees (the counts stay) through every row of the
    // automatic counts to beyond 40 degrees.
    const double cases[][2] = {{1000, 600}, {100, 60},  {100, 100}, {100, 150}, {100, 200},
                               {100, 300},  {100, 400}, {100, 600}, {50, 600},  {300, 700}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "rm = " << c[0] << ", l = " << c[1]);
        BendData d = bend_of<Real>(c[0], c[1]);
        PlainBendData pd = bend_of<double>(c[0], c[1]);
        BendState s;
        PlainBendState ps;
        reset_bend_state(d, s);
        reset_bend_state(pd, ps);
        choose_step_counts(d, s);
        choose_step_counts(pd, ps);
        EXPECT_EQ(d.a, pd.a);
        EXPECT_EQ(d.b, pd.b);
        EXPECT_EQ(d.c, pd.c);
        const Real sc[] = {s.fm, s.sm, s.dfi1, s.dfi2, s.dfi3, s.eps};
        const double sp[] = {ps.fm, ps.sm, ps.dfi1, ps.dfi2, ps.dfi3, ps.eps};
        for (int i = 0; i < 6; ++i) EXPECT_EQ(bits(sc[i]), bits(sp[i])) << "state field " << i;

        int parts = 0;
        while (!s.last_part && parts < 1000) {
            ++parts;
            PartResult r = next_part(d, s);
            PlainPartResult pr = next_part(pd, ps);
            const Real rc[] = {r.fim, r.R, r.S, r.X, r.Y, r.XS, r.YS, r.XO, r.YO};
            const double rp[] = {pr.fim, pr.R, pr.S, pr.X, pr.Y, pr.XS, pr.YS, pr.XO, pr.YO};
            for (int i = 0; i < 9; ++i)
                ASSERT_EQ(bits(rc[i]), bits(rp[i])) << "part " << parts << ", field " << i;
            ASSERT_EQ(r.past_zone1, pr.past_zone1) << "part " << parts;
            ASSERT_EQ(s.last_part, ps.last_part) << "part " << parts;
        }
        EXPECT_TRUE(s.last_part);
        EXPECT_GT(parts, 5);
    }
}

}  // namespace
