// The arc tangent: of t = |x| up to 2, and beyond 2 from
// atan |x| = pi/2 - atan t with t = 1/|x|.  With c = j/64 the nearest to t
// and h = t - c, |h| <= 1/128, atan t is atan c + A1 h + h^2 (B0 + B1 h +
// .. + B5 h^5), A1 the derivative at c and the B an interpolant of the
// rest, from the table of atan c, pi/2 - atan c and the coefficients
// (runtime/elementary_data.h).  Up to 2, h is kept as a part of 26 bits and
// the rest, so that A1 h, the leading product, is taken exactly from A1's
// 26 leading bits, and atan c plus it as a sum and its error.  Beyond 2 the
// result lies above 1.1 and every term but pi/2 - atan c below 1/128 of it,
// so their rounding errors weigh little against its last bit: h comes from
// the exact remainder of 1 - c |x| divided by |x| and the terms are summed
// plainly.  The result is rounded once at the end.
#include <cstdint>

#include "runtime/elementary.h"
#include "runtime/elementary_data.h"
#include "runtime/elementary_parts.h"

using namespace elementary;

static_assert(ATAN_TERMS == 6);

// B0 + B1 h + .. + B5 h^5.
[[gnu::always_inline]] inline double poly(const double* B, double h, double h2) {
    return ((B[0] + h * B[1]) + h2 * (B[2] + h * B[3])) + (h2 * h2) * (B[4] + h * B[5]);
}

double kt_atan(double x) {
    std::uint64_t sign = bits(x) & (std::uint64_t{1} << 63);
    double ax = from_bits(bits(x) ^ sign);
    if (ax < 0x1p-27) return x;  // atan x rounds to x (and 0, -0 stay)
    if (!(ax < 0x1p60)) {        // pi/2 - 1/x rounds to pi/2
        if (x != x) return x + x;
        return from_bits(bits(PIO2_HI) ^ sign);
    }
    constexpr double SHIFT = 0x1.8p52;
    const double* row;
    double h, h2, v;
    if (ax > 2.0) {
        double inverse = 1.0 / ax;
        double js = inverse * 64.0 + SHIFT;  // j in the low bits
        double c = (js - SHIFT) * 0x1p-6;
        // 1 - c |x| exactly: |x| = xh + xl with xh of 46 bits, c of 7; 1 - c xh
        // is exact (c |x| lies between 1/2 and 2, or c = 0).  h = (1 - c |x|)/|x|
        // then errs by 2^-58 at most against a result above 1.1: a plain sum
        // of the small terms suffices, and only the last addition rounds.
        double xh = from_bits(bits(ax) & ~std::uint64_t{0x7f});
        h = ((1.0 - c * xh) - c * (ax - xh)) * inverse;
        row = ATAN_C[bits(js) & 255];
        h2 = h * h;
        double p = poly(row + 7, h, h2);
        v = row[2] + (row[3] - ((row[4] + row[5]) * h + h2 * p));
    } else {
        double js = ax * 64.0 + SHIFT;
        h = ax - (js - SHIFT) * 0x1p-6;  // exact
        double h26, hl;
        split(h, h26, hl);
        row = ATAN_C[bits(js) & 255];
        h2 = h * h;
        double p = poly(row + 7, h, h2);
        double tail = (row[4] * hl + (row[5] + row[6]) * h) + h2 * p;
        double s, e;
        fast_two_sum(row[0], row[4] * h26, s, e);
        v = s + ((e + row[1]) + tail);
    }
    return from_bits(bits(v) ^ sign);
}
