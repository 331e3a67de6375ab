// SPDX-License-Identifier: MIT
// The arc tangent: of t = |x| up to 2, and beyond 2 from
// atan |x| = pi/2 - atan t with t = 1/|x|.  With c = j/64 the nearest to t
// and h = t - c, |h| <= 1/128, atan t is the Taylor polynomial at c,
// atan c + A1 h + A2 h^2 + .. + A9 h^9, from the table of atan c, pi/2 -
// atan c and the coefficients (runtime/elementary_data.h).  h is kept as a
// part of 26 bits and the rest, so that A1 h, the leading product, is taken
// exactly from A1's 26 leading bits; beyond 2 the rest comes from the
// remainder of 1 - c |x| divided by |x|.  The result is rounded once at
// the end.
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
    constexpr double SHIFT = 0x1.8p52;
    bool beyond_2 = ax > 2.0;
    double h, h26, hl, js;  // h (to the last bit or two beyond 2) = h26 + hl
    if (beyond_2) {
        double inverse = 1.0 / ax;
        js = inverse * 64.0 + SHIFT;  // j in the low bits
        double c = (js - SHIFT) * 0x1p-6;
        // 1 - c |x| exactly: |x| = xh + xl with xh of 46 bits, c of 7; 1 - c xh
        // is exact (c |x| lies between 1/2 and 2, or c = 0).
        double xh = from_bits(bits(ax) & ~std::uint64_t{0x7f});
        double nh = 1.0 - c * xh, nl = -(c * (ax - xh));
        // h = (1 - c |x|)/|x|: a quotient of 26 bits, then the remainder,
        // exact with |x| in halves of 26 and 27 bits.
        double x26, xrest;
        h = (nh + nl) * inverse;
        h26 = leading_26(h);
        split(ax, x26, xrest);
        hl = (((nh - h26 * x26) - h26 * xrest) + nl) * inverse;
    } else {
        js = ax * 64.0 + SHIFT;
        h = ax - (js - SHIFT) * 0x1p-6;  // exact
        split(h, h26, hl);
    }
    const double* row = ATAN_C[bits(js) & 255];
    double h2 = h * h;
    const double* A = row + 5;  // A[n] = An from A2 on
    double p = ((A[2] + h * A[3]) + h2 * (A[4] + h * A[5])) +
               (h2 * h2) * ((A[6] + h * A[7]) + h2 * (A[8] + h * A[9]));
    double tail = (row[4] * hl + (row[5] + row[6]) * h) + h2 * p;
    double s, e, v;
    if (beyond_2) {
        fast_two_sum(row[2], -(row[4] * h26), s, e);
        v = s + ((e + row[3]) - tail);
    } else {
        fast_two_sum(row[0], row[4] * h26, s, e);
        v = s + ((e + row[1]) + tail);
    }
    return from_bits(bits(v) ^ sign);
}
