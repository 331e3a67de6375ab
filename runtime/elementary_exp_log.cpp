// The exponential and the natural logarithm, each from a table of 128 or 256
// rows (runtime/elementary_data.h) and a short polynomial, the leading terms
// kept exactly as sums of two doubles and the result rounded once.
#include <cstdint>
#include <limits>

#include "runtime/elementary.h"
#include "runtime/elementary_data.h"
#include "runtime/elementary_parts.h"

using namespace elementary;

// e^x = 2^m 2^(j/128) e^r: x = k ln 2/128 + r, k = 128 m + j rounded from
// x 128/ln 2, |r| <= ln 2/256.  ln 2/128 has a part of 35 bits, whose
// product with k (below 2^18 in the range) is exact, so that x - k LN2N_HI
// is exact; e^r = 1 + r + r^2 EXP_POLY(r), and the product of 2^(j/128) and
// r is taken exactly.
double kt_exp(double x) {
    if (!(x <= 0x1.62e42fefa39efp9)) {  // beyond ln of the largest double (or NaN)
        if (x != x) return x + x;
        return std::numeric_limits<double>::infinity();
    }
    if (x < -746.0) return 0.0;  // below half the smallest subnormal
    if (x > -0x1p-54 && x < 0x1p-54) return 1.0 + x;
    double kd = round_to_integer(x * INV_LN2N);
    auto k = static_cast<std::int64_t>(kd);
    int j = static_cast<int>(k & 127);
    int m = static_cast<int>(k >> 7);
    double r1, r2;
    two_sum(x - kd * LN2N_HI, -(kd * LN2N_LO), r1, r2);
    double q = r1 * r1 *
               (EXP_POLY[0] +
                r1 * (EXP_POLY[1] + r1 * (EXP_POLY[2] + r1 * (EXP_POLY[3] + r1 * EXP_POLY[4]))));
    const double* T = EXP2_J[j];
    double ph, pl, s, e;
    two_prod(T[0], r1, ph, pl);
    fast_two_sum(T[0], ph, s, e);
    double lo = e + pl + T[0] * (r2 + q) + (T[1] + T[1] * r1);
    if (m >= -1022) {
        double y = s + lo;
        return m <= 1023 ? y * power_of_2(m) : y * power_of_2(m - 1) * 2.0;
    }
    // Results below 2^-1021: scaled by 2^1022, 1 added and taken away again,
    // so that the one rounding happens at the step of the subnormal numbers.
    double sc = power_of_2(m + 1022);
    double vh = s * sc, vl = lo * sc;
    if (vh + vl >= 1.0) return (s + lo) * sc * 0x1p-1022;
    double z, ze;
    two_sum(1.0, vh, z, ze);
    double w = z + (ze + vl);
    return (w - 1.0) * 0x1p-1022;
}

// ln x = n ln 2 + ln(1/c) + ln(1 + r): x = 2^n m with m from 0.6875 to
// 1.375, c near 1/m from the 256 intervals of m by its leading bits
// (exactly 1 on the two intervals beside 1), r = m c - 1 exact as two
// doubles, |r| <= 2^-8, and ln(1 + r) = r - r^2/2 + r^3 LOG_POLY(r), the
// square taken exactly.
double kt_log(double x) {
    std::uint64_t ix = bits(x);
    int n = 0;
    if (ix - 0x0010000000000000u >= 0x7fe0000000000000u) {  // not a positive normal number
        if (x != x) return x;
        if (x == 0.0) return -std::numeric_limits<double>::infinity();
        if (x < 0.0) return std::numeric_limits<double>::quiet_NaN();
        if (ix == 0x7ff0000000000000u) return x;
        ix = bits(x * 0x1p52);  // subnormal
        n = -52;
    }
    constexpr std::uint64_t OFF = 0x3fe6000000000000u;
    std::uint64_t tmp = ix - OFF;
    int i = static_cast<int>((tmp >> 44) & 255);
    n += static_cast<int>(static_cast<std::int64_t>(tmp) >> 52);
    double m = from_bits(ix - (tmp & 0xfff0000000000000u));
    const double* row = LOG_C[i];
    double c = row[0];
    // m c - 1 exactly: m = mh + ml with mh of 41 bits, c of 12.
    double mh = from_bits(bits(m) & ~std::uint64_t{0xfff});
    double ml = m - mh;
    double rh, rl;
    two_sum(mh * c - 1.0, ml * c, rh, rl);
    double nd = n;
    double a, e1, b, e2, sq, sqe, t, e3;
    two_sum(nd * LN2_HI, row[1], a, e1);
    two_sum(a, rh, b, e2);
    two_prod(rh, rh, sq, sqe);
    two_sum(b, -0.5 * sq, t, e3);
    double p =
        LOG_POLY[0] +
        rh * (LOG_POLY[1] +
              rh * (LOG_POLY[2] + rh * (LOG_POLY[3] + rh * (LOG_POLY[4] + rh * LOG_POLY[5]))));
    double lo = (e1 + e2 + e3) - 0.5 * sqe + (nd * LN2_LO + row[2]) + (rl - rl * rh) + rh * sq * p;
    return t + lo;
}
