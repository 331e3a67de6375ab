// The arc tangent: with c = j/32 near t = |x| (up to 1) or t = 1/|x|
// (beyond), atan t = atan c + atan u, u = (t - c)/(1 + t c), |u| <= 1/64;
// beyond 1, atan |x| = pi/2 - atan(1/|x|) and u = (1 - c |x|)/(|x| + c).
// atan c and pi/2 - atan c come from the table (runtime/elementary_data.h),
// atan u = u + u^3 ATAN_POLY(u^2), and u is kept as two doubles: the
// quotient and its remainder, taken exactly.
#include <cstdint>

#include "runtime/elementary.h"
#include "runtime/elementary_data.h"
#include "runtime/elementary_parts.h"

using namespace elementary;

double kt_atan(double x) {
    std::uint64_t sign = bits(x) & (std::uint64_t{1} << 63);
    double ax = from_bits(bits(x) ^ sign);
    if (ax < 0x1p-27) return x;  // atan x rounds to x (and 0, -0 stay)
    if (!(ax < 0x1p60)) {        // pi/2 - 1/x rounds to pi/2
        if (x != x) return x + x;
        return from_bits(bits(PIO2_HI) ^ sign);
    }
    bool beyond_1 = ax > 1.0;
    double t = beyond_1 ? 1.0 / ax : ax;  // only for c
    constexpr double SHIFT = 0x1.8p52;
    double js = t * 32.0 + SHIFT;  // j in the low bits
    int j = static_cast<int>(bits(js) & 63);
    double c = (js - SHIFT) * 0x1p-5;
    // c |x| exactly: |x| = xh + xl with xh of 47 bits, c of 6.
    double xh = from_bits(bits(ax) & ~std::uint64_t{0x3f});
    double cxh = c * xh, cxl = c * (ax - xh);
    // The numerator nh + nl and the denominator dh + dl of u.
    double nh, nl, dh, dl, e;
    if (beyond_1) {
        nh = 1.0 - cxh;  // exact: c |x| lies between 2/3 and 2, or c = 0
        nl = -cxl;
        fast_two_sum(ax, c, dh, dl);
    } else {
        nh = ax - c;  // exact
        nl = 0.0;
        fast_two_sum(1.0, cxh, dh, e);
        dl = e + cxl;
    }
    // u = q + ql: q is any quotient near u, ql the remainder over dh.
    double inverse = 1.0 / dh;
    double q = nh * inverse;
    double qp, qe;
    two_prod(q, dh, qp, qe);
    double ql = (((nh - qp) - qe) + (nl - q * dl)) * inverse;
    double z = q * q;
    ql = ql - ql * z;  // atan(q + ql) = atan q + ql/(1 + q^2) + ...
    double pa = q * z *
                ((ATAN_POLY[0] + z * ATAN_POLY[1]) +
                 (z * z) * ((ATAN_POLY[2] + z * ATAN_POLY[3]) + (z * z) * ATAN_POLY[4]));
    const double* row = ATAN_J[j] + (beyond_1 ? 2 : 0);
    double s;
    double v;
    if (beyond_1) {
        fast_two_sum(row[0], -q, s, e);
        v = s + ((e + row[1]) - (ql + pa));
    } else {
        fast_two_sum(row[0], q, s, e);
        v = s + ((e + row[1]) + (ql + pa));
    }
    return from_bits(bits(v) ^ sign);
}
