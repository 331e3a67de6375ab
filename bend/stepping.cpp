// Stepping along the cosine bend: the maximum angle from rm and l, the step
// counts and zone steps, and one part of 100 sub-steps at a time.
//
// pi enters as 3.14159, 2 pi as 6.28318 and 2 pi^2 as 19.7391754562; every
// formula is evaluated in the order written, through the checked arithmetic.
// Where two sub-expressions could each fail, they are formed as named values
// in the order written, so that the first failure is the one that stops.
#include "bend/bend.h"

namespace {

// Counts enter the formulas as reals.
Real real_of(int n) { return Real(static_cast<double>(n)); }

// The automatic step counts: every row that holds replaces all three, so the
// last row that holds decides.  At fm <= 7.5 the counts stay as they are.
void set_automatic_counts(BendData& data, Real fm) {
    struct Row { double above; std::uint8_t a, b, c; };
    constexpr Row rows[] = {
        {7.5, 5, 3, 3}, {10, 6, 4, 4}, {15, 7, 5, 5},
        {20, 8, 7, 7},  {30, 9, 8, 8}, {40, 10, 9, 9},
    };
    for (const Row& row : rows) {
        if (fm > Real(row.above)) {
            data.a = row.a;
            data.b = row.b;
            data.c = row.c;
        }
    }
}

// "x is not below limit", both sides formed in the order written.
bool reaches(Real fi, Real dfi, Real fraction, Real fm) {
    Real end = fi + dfi;
    Real limit = fraction * fm;
    return !(end < limit);
}

}  // namespace

void set_bend_defaults(BendData& data) {
    data.a = 3;
    data.b = 3;
    data.c = 3;
}

void reset_bend_state(const BendData& data, BendState& state) {
    const Real rm = data.rm;
    const Real l = data.l;
    // fm = l / (2 pi rm) radians, in degrees.
    Real num = Real(180) * l;
    Real den = Real(19.7391754562) * rm;
    state.fm = num / den;
    state.sm = l / Real(4);
    state.fi0 = Real(0);
    state.fi = Real(0);
    state.th = Real(0);
    state.Xc = Real(0);
    state.Yc = Real(0);
    state.Ri = rm;
    state.last_part = false;
}

void choose_step_counts(BendData& data, BendState& state) {
    const Real fm = state.fm;
    set_automatic_counts(data, fm);
    // The zones end at 0.7, 0.95 and 0.99995 of fm.
    state.dfi1 = (Real(0.7) * fm) / real_of(data.a);
    state.dfi2 = (Real(0.25) * fm) / real_of(data.b);
    state.dfi3 = (Real(0.04995) * fm) / real_of(data.c);
    state.eps = fm * Real(5e-05) - Real(1e-09);
}

PartResult next_part(const BendData& data, BendState& state) {
    const Real rm = data.rm;
    const Real l = data.l;
    const Real fm = state.fm;
    BendState& s = state;

    // The step of the zone the part starts in; a part whose end would fall
    // exactly on a zone limit already takes the next zone's step.
    Real dfi = s.dfi1;
    if (reaches(s.fi, s.dfi1, Real(0.7), fm)) dfi = s.dfi2;
    if (reaches(s.fi, s.dfi2, Real(0.95), fm)) dfi = s.dfi3;
    if (reaches(s.fi, s.dfi3, Real(0.99995), fm)) {
        // The closing part ends the bend at the maximum angle: it steps from
        // the angle reached to fm, counted from that same angle, and no part
        // follows it.
        dfi = fm - s.fi;
        s.last_part = true;
    }

    // Within the closing tolerance of fm the layout ends with this part.
    {
        Real reached = s.fi + s.eps;
        Real limit = fm - Real(5e-05);
        if (reached > limit) s.last_part = true;
    }

    s.fi = s.fi0 + dfi;
    const Real dth = ((dfi / Real(100)) * Real(3.14159)) / Real(180);

    // The sub-steps: the curve point moves along the arc of the previous
    // radius to the new direction angle, then the centre moves along that
    // radius so that the new radius ends at the same point.
    Real thi, X, Y, xo, yo;
    const Real qfactor = ((rm / l) * Real(2)) * Real(3.14159);
    const Real scale = l / Real(6.28318);
    const Real half = Real(0.5) * rm;
    for (int i = 1; i <= 100; ++i) {
        thi = real_of(i) * dth + s.th;
        // q: the direction angle as a fraction of the largest, l / (2 pi rm).
        const Real q = qfactor * thi;
        const Real qq = q * q;
        const Real radicand = Real(1) - qq;
        Real Rn = s.Ri;
        if (radicand > Real(0)) {
            const Real root = sqrt(radicand);
            Rn = rm / root;
            // S = l / (2 pi) * arcsin q: the distance from the apex.
            const Real ratio = q / root;
            s.Si = scale * atan(ratio);
        }
        Real sth, cth;
        sincos(thi, sth, cth);
        const Real shift = s.Ri - Rn;
        const Real Xn = shift * cth + s.Xc;
        const Real Yn = shift * sth + s.Yc;
        X = cth * Rn + Xn;
        Y = sth * Rn + Yn;
        // The offset point lies on the same radius, 0.5 rm nearer the centre.
        const Real Ro = Rn - half;
        xo = Ro * cth + Xn;
        yo = Ro * sth + Yn;
        s.Xc = Xn;
        s.Yc = Yn;
        s.Ri = Rn;
    }
    s.th = thi;
    s.fi0 = s.fi;

    const Real sk = real_of(data.sk);
    PartResult r;
    r.fim = s.fi;
    r.R = s.Ri;
    r.S = s.Si;
    r.X = X;
    r.Y = Y;
    r.XS = (X / sk) * Real(100);
    r.YS = (Y / sk) * Real(100);
    r.XO = (xo / sk) * Real(100);
    r.YO = (yo / sk) * Real(100);
    // The same comparison the next part's step choice makes.
    r.past_zone1 = reaches(s.fi, s.dfi1, Real(0.7), fm);
    return r;
}
