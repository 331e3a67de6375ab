// The formulas of bend/stepping.cpp on plain doubles, with the same
// elementary functions (runtime/libm.h) as the checked arithmetic.
#include "bench/plain_bend.h"

#include <cmath>

#include "runtime/libm.h"

namespace {

void set_automatic_counts(PlainBendData& data, double fm) {
    struct Row { double above; int a, b, c; };
    constexpr Row rows[] = {
        {7.5, 5, 3, 3}, {10, 6, 4, 4}, {15, 7, 5, 5},
        {20, 8, 7, 7},  {30, 9, 8, 8}, {40, 10, 9, 9},
    };
    for (const Row& row : rows) {
        if (fm > row.above) {
            data.a = row.a;
            data.b = row.b;
            data.c = row.c;
        }
    }
}

bool reaches(double fi, double dfi, double fraction, double fm) {
    double end = fi + dfi;
    double limit = fraction * fm;
    return !(end < limit);
}

}  // namespace

void plain_reset_bend_state(const PlainBendData& data, PlainBendState& state) {
    const double rm = data.rm;
    const double l = data.l;
    double num = 180.0 * l;
    double den = 19.7391754562 * rm;
    state.fm = num / den;
    state.sm = l / 4.0;
    state.fi0 = 0.0;
    state.fi = 0.0;
    state.th = 0.0;
    state.Xc = 0.0;
    state.Yc = 0.0;
    state.Ri = rm;
    state.last_part = false;
}

void plain_choose_step_counts(PlainBendData& data, PlainBendState& state) {
    const double fm = state.fm;
    set_automatic_counts(data, fm);
    state.dfi1 = (0.7 * fm) / static_cast<double>(data.a);
    state.dfi2 = (0.25 * fm) / static_cast<double>(data.b);
    state.dfi3 = (0.04995 * fm) / static_cast<double>(data.c);
    state.eps = fm * 5e-05 - 1e-09;
}

PlainPartResult plain_next_part(const PlainBendData& data, PlainBendState& state) {
    const double rm = data.rm;
    const double l = data.l;
    const double fm = state.fm;
    PlainBendState& s = state;

    double dfi = s.dfi1;
    if (reaches(s.fi, s.dfi1, 0.7, fm)) dfi = s.dfi2;
    if (reaches(s.fi, s.dfi2, 0.95, fm)) dfi = s.dfi3;
    if (reaches(s.fi, s.dfi3, 0.99995, fm)) {
        dfi = fm - s.fi;
        s.last_part = true;
    }
    {
        double reached = s.fi + s.eps;
        double limit = fm - 5e-05;
        if (reached > limit) s.last_part = true;
    }

    s.fi = s.fi0 + dfi;
    const double dth = ((dfi / 100.0) * 3.14159) / 180.0;

    double thi = 0, X = 0, Y = 0, xo = 0, yo = 0;
    for (int i = 1; i <= 100; ++i) {
        thi = static_cast<double>(i) * dth + s.th;
        const double q = (((rm / l) * 2.0) * 3.14159) * thi;
        const double qq = q * q;
        const double radicand = 1.0 - qq;
        double Rn = s.Ri;
        if (radicand > 0.0) {
            const double root = std::sqrt(radicand);
            Rn = rm / root;
            const double scale = l / 6.28318;
            const double ratio = q / root;
            s.Si = scale * kt_atan(ratio);
        }
        double sth, cth;
        kt_sincos(thi, &sth, &cth);
        const double shift = s.Ri - Rn;
        const double Xn = shift * cth + s.Xc;
        const double Yn = shift * sth + s.Yc;
        X = cth * Rn + Xn;
        Y = sth * Rn + Yn;
        const double half = 0.5 * rm;
        const double Ro = Rn - half;
        xo = Ro * cth + Xn;
        yo = Ro * sth + Yn;
        s.Xc = Xn;
        s.Yc = Yn;
        s.Ri = Rn;
    }
    s.th = thi;
    s.fi0 = s.fi;

    const double sk = static_cast<double>(data.sk);
    PlainPartResult r;
    r.fim = s.fi;
    r.R = s.Ri;
    r.S = s.Si;
    r.X = X;
    r.Y = Y;
    r.XS = (X / sk) * 100.0;
    r.YS = (Y / sk) * 100.0;
    r.XO = (xo / sk) * 100.0;
    r.YO = (yo / sk) * 100.0;
    r.past_zone1 = reaches(s.fi, s.dfi1, 0.7, fm);
    return r;
}
