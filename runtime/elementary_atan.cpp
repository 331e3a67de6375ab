// The arc tangent: beyond 1 from pi/2 - atan(1/x), 1/x kept as two doubles;
// then t = j/32 + (the rest), atan t = atan(j/32) + atan u with
// u = (t - j/32)/(1 + t j/32), |u| <= 1/64, from the table of atan(j/32)
// (runtime/elementary_data.h) and u + u^3 ATAN_POLY(u^2).
#include "runtime/elementary.h"
#include "runtime/elementary_data.h"
#include "runtime/elementary_parts.h"

using namespace elementary;

double kt_atan(double x) {
    bool negative = x < 0;
    double ax = negative ? -x : x;
    if (ax < 0x1p-27) return x;  // atan x rounds to x (and 0, -0 stay)
    if (!(ax < 0x1p60)) {        // pi/2 - 1/x rounds to pi/2
        if (x != x) return x + x;
        return negative ? -PIO2_HI : PIO2_HI;
    }
    double th = ax, tl = 0.0;
    bool beyond_1 = ax > 1.0;
    if (beyond_1) {
        th = 1.0 / ax;
        double p, pe;
        two_prod(th, ax, p, pe);
        tl = ((1.0 - p) - pe) / ax;
    }
    int j = static_cast<int>(th * 32.0 + 0.5);
    double c = j * 0x1p-5;
    double nh = th - c;  // exact
    double ph, pl, dh, de;
    two_prod(th, c, ph, pl);
    fast_two_sum(1.0, ph, dh, de);
    double dl = de + pl + tl * c;
    double q = nh / dh;
    double qp, qe;
    two_prod(q, dh, qp, qe);
    double ql = (((nh - qp) - qe) + tl - q * dl) / dh;
    double z = q * q;
    double pa = q * z *
                (ATAN_POLY[0] +
                 z * (ATAN_POLY[1] + z * (ATAN_POLY[2] + z * (ATAN_POLY[3] + z * ATAN_POLY[4]))));
    const double* row = ATAN_J[j];
    double s, e, v;
    if (beyond_1) {
        fast_two_sum(row[2], -q, s, e);
        v = s + (e + row[3] - (ql + pa));
    } else {
        fast_two_sum(row[0], q, s, e);
        v = s + (e + row[1] + (ql + pa));
    }
    return negative ? -v : v;
}
