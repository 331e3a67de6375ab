// The arc tangent: of t = |x| up to 2, and beyond 2 from
// atan |x| = pi/2 - atan t with t = 1/|x|.  With c = j/64 the nearest to t
// and h = t - c, |h| <= 1/128, atan t is atan c + A1 h + h^2 (B0 + B1 h +
// .. + B5 h^5), A1 the derivative at c and the B an interpolant of the
// rest, from the table of atan c, pi/2 - atan c and the coefficients
// (runtime/elementary_data.h).  Up to 2 the leading product A1 h is taken
// exactly, and atan c plus it as a sum and its error: from 1/4 on from a
// part T of A1 with so few bits that T h is exact as it is, below 1/4 from
// h as a part of 26 bits and the rest and A1's 26 leading bits.  Beyond 2
// the result lies above 1.1 and every term but pi/2 - atan c below 1/128
// of it, so their rounding errors weigh little against its last bit: h
// comes from the exact remainder of 1 - c |x| divided by |x| and the terms
// are summed plainly.  The result is rounded once at the end.
#include <cstdint>

#include "runtime/elementary.h"
#include "runtime/elementary_data.h"
#include "runtime/elementary_parts.h"

using namespace elementary;

static_assert(ATAN_TERMS == 6 && ATAN_ROW == 16);

namespace {

// B0 + B1 h + .. + B5 h^5.
[[gnu::always_inline]] inline double poly(const double* B, double h, double h2) {
    return ((B[0] + h * B[1]) + h2 * (B[2] + h * B[3])) + (h2 * h2) * (B[4] + h * B[5]);
}

// The row of j in the low bits of js; a row is 16 doubles, 128 bytes.
[[gnu::always_inline]] inline const double* row_of(double js) {
    const char* base = reinterpret_cast<const char*>(ATAN_C);
    return reinterpret_cast<const double*>(base + ((bits(js) << 7) & (std::uint64_t{255} << 7)));
}

// atan x of x from 2^-27 to 2^60.
[[gnu::always_inline]] inline double atan_positive(double x) {
    // x + 1.5 2^46 rounds x to a multiple of 1/64 (as 64 x + 1.5 2^52 would to
    // an integer): j in the low bits.
    constexpr double SHIFT = 0x1.8p46;
    if (x > 2.0) {
        double inverse = 1.0 / x;
        double js = inverse + SHIFT;
        double c = js - SHIFT;
        // 1 - c x exactly: x = xh + xl with xh of 46 bits, c of 7; 1 - c xh
        // is exact (c x lies between 1/2 and 2, or c = 0).  h = (1 - c x)/x
        // then errs by 2^-58 at most against a result above 1.1: a plain sum
        // of the small terms suffices, and only the last addition rounds.
        double xh = from_bits(bits(x) & ~std::uint64_t{0x7f});
        double h = ((1.0 - c * xh) - c * (x - xh)) * inverse;
        const double* row = row_of(js);
        double h2 = h * h;
        return row[2] + (row[3] - (row[4] * h + h2 * poly(row + 8, h, h2)));
    }
    double js = x + SHIFT;
    double h = x - (js - SHIFT);  // exact
    const double* row = row_of(js);
    double h2 = h * h;
    double p = poly(row + 8, h, h2);
    if ((bits(js) & 255) >= 16) [[likely]] {
        // A1 h below 1/30 of atan c, its part T h exact, and atan c plus it
        // kept as a sum and its error: the rest below 2^-5 of A1 h.
        double s, e;
        fast_two_sum(row[0], row[14] * h, s, e);
        return s + (e + ((row[1] + row[15] * h) + h2 * p));
    }
    double h26, hl;
    split(h, h26, hl);
    double tail = (row[5] * hl + (row[6] + row[7]) * h) + h2 * p;
    double s, e;
    fast_two_sum(row[0], row[5] * h26, s, e);
    return s + ((e + row[1]) + tail);
}

// Whether x is a positive argument of the usual range, 2^-27 to 2^60: one
// comparison of the bits (those of the negative ones lie above).
[[gnu::always_inline]] inline bool usual(double x) {
    return bits(x) - bits(0x1p-27) < bits(0x1p60) - bits(0x1p-27);
}

// The negative arguments, by atan x = -atan(-x), and the positive ones
// from 2^60 on, below 2^-27 and NaN.
[[gnu::noinline, gnu::cold]] double atan_rare(double x) {
    if (usual(-x)) return -atan_positive(-x);
    if (x != x) return x + x;
    if (x < 0.0) return -atan_rare(-x);
    if (x < 0x1p-27) return x;  // atan x rounds to x (and 0 stays)
    return PIO2_HI;             // pi/2 - 1/x rounds to pi/2
}

}  // namespace

double kt_atan(double x) {
    // One comparison for the usual arguments; the rest apart, the negative
    // ones too: the bend's arcsine, atan(q / sqrt(1 - q^2)) along the turn,
    // has positive arguments.
    if (!usual(x)) [[unlikely]]
        return atan_rare(x);
    return atan_positive(x);
}
