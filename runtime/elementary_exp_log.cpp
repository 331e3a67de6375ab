// The exponential and the natural logarithm, each from a table of 1024 or
// 512 rows (runtime/elementary_data.h) and a short polynomial, the leading
// terms kept exactly as sums of two doubles and the result rounded once.
#include <cstdint>
#include <limits>

#include "runtime/elementary.h"
#include "runtime/elementary_data.h"
#include "runtime/elementary_parts.h"

using namespace elementary;

// e^x = 2^m 2^(j/N) e^r, N = 1024: x = k ln 2/N + r, k = N m + j rounded
// from x N/ln 2, |r| <= ln 2/2N.  ln 2/N has a part of 32 bits, whose
// product with k (below 2^21 in the range) is exact, so that x - k LN2N_HI
// is exact, and r its difference with k LN2N_LO rounded, within 2^-64 of
// x - k ln 2/N (2^-12 of the result's last bit); e^r = 1 + r + q with
// q = r^2 EXP_POLY(r).  With T = 2^(j/N) from the table as two doubles,
// T e^r = T + T (r + q) + (the rest), r + q and T times it below 2^-11 T,
// so that their roundings stay below 2^-11 ulp (the low part of T times
// r, below 2^-64 T, is left out), and the result, 2^m (s + lo), is rounded
// once at the end.
namespace {

constexpr double SHIFT = 0x1.8p52;

// s + lo = 2^(j/N) e^r, and the bits of x N/ln 2 + SHIFT: k = N m + j in
// the low bits (SHIFT's low 52 bits are 2^51, its low 22 zeros).
struct ExpParts {
    double s, lo;
    std::uint64_t kb;
};

[[gnu::always_inline]] inline ExpParts exp_parts(double x) {
    static_assert(EXP_N == 1024);
    double ks = x * INV_LN2N + SHIFT;
    double kd = ks - SHIFT;
    double t = x - kd * LN2N_HI;  // exact
    double r = t - kd * LN2N_LO;
    double q = (r * r) * (EXP_POLY[0] + r * EXP_POLY[1] + (r * r) * EXP_POLY[2]);
    const double* T = EXP2_J[bits(ks) & (EXP_N - 1)];
    return {T[0], T[0] * (r + q) + T[1], bits(ks)};
}

// Beyond the usual arguments: NaN, overflow, underflow, the tiny ones, and
// the results near the ends of the normal numbers.
[[gnu::noinline, gnu::cold]] double exp_rare(double x) {
    if (x != x) return x + x;
    if (x > 0x1.62e42fefa39efp9) return std::numeric_limits<double>::infinity();
    if (x < -746.0) return 0.0;  // below half the smallest subnormal
    if (magnitude(x) < bits(0x1p-54)) return 1.0 + x;
    ExpParts p = exp_parts(x);
    int m = static_cast<int>(static_cast<std::int64_t>(p.kb - bits(SHIFT)) >> 10);
    if (m >= -1022) {
        double y = p.s + p.lo;
        return m <= 1023 ? y * power_of_2(m) : y * power_of_2(m - 1) * 2.0;
    }
    // Results below 2^-1021: scaled by 2^1022, 1 added and taken away again,
    // so that the one rounding happens at the step of the subnormal numbers.
    double sc = power_of_2(m + 1022);
    double vh = p.s * sc, vl = p.lo * sc;
    if (vh + vl >= 1.0) return (p.s + p.lo) * sc * 0x1p-1022;
    double z, ze;
    two_sum(1.0, vh, z, ze);
    double w = z + (ze + vl);
    return (w - 1.0) * 0x1p-1022;
}

}  // namespace

double kt_exp(double x) {
    // One comparison for the usual arguments, from 2^-54 to 708 in
    // magnitude; the rest, rare, apart.
    if (magnitude(x) - bits(0x1p-54) >= bits(708.0) - bits(0x1p-54)) [[unlikely]]
        return exp_rare(x);
    ExpParts p = exp_parts(x);
    // 2^m: m is the bits from 10 up of kb (SHIFT adds nothing there), moved
    // to the exponent's place, where only its low 12 bits stay, and biased.
    double scale = from_bits(((p.kb >> 10) << 52) + (std::uint64_t{1023} << 52));
    return (p.s + p.lo) * scale;
}

// ln x = n ln 2 + ln(1/c) + ln(1 + r): x = 2^n m with m from 0.6875 to
// 1.375, c near 1/m from the 512 intervals of m by its leading bits
// (exactly 1 on the two intervals beside 1), r = m c - 1 exact in one
// double, |r| <= 2^-9, and ln(1 + r) = r + r^2 LOG_POLY(r).
// n LN2_HI + ln(1/c) (to a multiple of 2^-43) is exact, its sum with r is
// kept as a rounded sum and its error, and the result is rounded once at
// the end.
namespace {

// ln x of the x = 2^n0 with the bits ix, a positive normal number.
[[gnu::always_inline]] inline double log_normal(std::uint64_t ix, int n0) {
    constexpr std::uint64_t OFF = 0x3fe6000000000000u;
    std::uint64_t tmp = ix - OFF;
    static_assert(LOG_ROWS == 512 && LOG_TERMS == 5);
    const double* row = LOG_C[(tmp >> 43) & 511];
    int n = n0 + static_cast<int>(static_cast<std::int64_t>(tmp) >> 52);
    std::uint64_t im = ix - (tmp & 0xfff0000000000000u);
    double c = row[0];
    // m c - 1 exactly: m = mh + ml with mh of 41 bits, c of 10; mh c - 1 and
    // ml c are exact, and so is their sum, a multiple of 2^-62 up to 2^-9.
    double m = from_bits(im);
    double mh = from_bits(im & ~std::uint64_t{0xfff});
    double r = (mh * c - 1.0) + (m - mh) * c;
    double nd = n;
    double a = nd * LN2_HI + row[1];  // exact
    double s, e;
    fast_two_sum(a, r, s, e);
    double r2 = r * r;
    double p =
        (LOG_POLY[0] + r * LOG_POLY[1]) + r2 * ((LOG_POLY[2] + r * LOG_POLY[3]) + r2 * LOG_POLY[4]);
    return s + ((e + (nd * LN2_LO + row[2])) + r2 * p);
}

// Not a positive normal number: NaN, zeros, negative numbers, the infinity,
// and the subnormal numbers, scaled by 2^52 into the normal ones.
[[gnu::noinline, gnu::cold]] double log_rare(double x) {
    if (x != x) return x;
    if (x == 0.0) return -std::numeric_limits<double>::infinity();
    if (x < 0.0) return std::numeric_limits<double>::quiet_NaN();
    if (bits(x) == 0x7ff0000000000000u) return x;
    return log_normal(bits(x * 0x1p52), -52);
}

}  // namespace

double kt_log(double x) {
    if (bits(x) - 0x0010000000000000u >= 0x7fe0000000000000u) [[unlikely]]
        return log_rare(x);
    return log_normal(bits(x), 0);
}
