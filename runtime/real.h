// The checked real arithmetic that every computation of both programs uses.
//
// A Real is a double with the range rules of the programs' real type applied
// to every operation:
//   - a result above the largest Real (just under 2^127) in magnitude stops
//     the program with code 205;
//   - a result below 2^-128 in magnitude becomes 0, without a message;
//   - a division by zero stops with 200;
//   - ln of a value <= 0 and the square root of a negative value stop with 207;
//   - exp of an argument of 127 * ln 2 or more in magnitude stops with 205.
// Powers other than squares are exp(a * ln x), each step checked.  Sine,
// cosine and arc tangent never fail.
//
// Sine, cosine, arc tangent, exponential and logarithm are the project's own
// (runtime/elementary.h), not the C library's, so that every build of the programs
// gives the same bits; the square root is the correctly rounded one of the
// C library, the same everywhere.
//
// The operations are inlined into the formulas; only the failure path is a
// call, made from the failing operation itself, so that the fatal stop names
// the place of that operation.
#pragma once

#include <cmath>
#include <cstdint>

#include "runtime/elementary.h"

struct Real {
    double v;
    constexpr Real() : v(0.0) {}
    constexpr Real(double x) : v(x) {}  // NOLINT: literals enter formulas as Reals
};

// Largest Real: a 40-bit mantissa just under 2^127.
inline constexpr double REAL_MAX = 0x1.FFFFFFFFFEp126;  // (1 - 2^-40) * 2^127
// Smallest positive Real: 2^-128.
inline constexpr double REAL_MIN = 0x1p-128;
// The largest magnitude an exponential accepts, not included: 127 * ln 2.
inline constexpr double EXP_LIMIT = 127.0 * 0.69314718055994530942;

// The failure paths.  Each takes the address it was called from, which lies in
// the inlined operation that failed.  Calls of them must stay apart: GCC is
// told so by its switches (the build gives them), clang by the attribute
// nomerge, without which it joins identical calls that do not return.
#if defined(__clang__)
#define REAL_FAULT [[noreturn, gnu::noinline, gnu::cold, clang::nomerge]]
#else
#define REAL_FAULT [[noreturn, gnu::noinline, gnu::cold]]
#endif
REAL_FAULT void real_fault_division();
REAL_FAULT void real_fault_overflow();
REAL_FAULT void real_fault_invalid();
#undef REAL_FAULT
[[gnu::noinline, gnu::cold]] double real_underflow(double r);

#define REAL_INLINE [[gnu::always_inline]] inline

// The bit pattern of a double.  The compilers' own bit cast, which both GCC
// and clang have: not every standard library the programs are built with has
// std::bit_cast.
constexpr std::uint64_t double_bits(double x) { return __builtin_bit_cast(std::uint64_t, x); }

// Whether a raw double lies outside the magnitudes lowest to highest (both
// positive): one comparison of the bit pattern.  Positive doubles order as
// their patterns do; the pattern shifted left by one drops the sign (twice
// the magnitude's pattern, exactly), and a pattern below that of REAL_MIN
// wraps round to a large difference.  Shifted, the test is one address
// computation (twice the pattern plus a constant) and one comparison, no
// mask.  Zero and NaN are outside.
REAL_INLINE bool outside_magnitudes(double r, double lowest, double highest) {
    const std::uint64_t low = double_bits(lowest), high = double_bits(highest);
    return (double_bits(r) << 1) - (low << 1) > (high - low) << 1;
}
// Whether a raw result lies outside the Real's magnitudes: zero, a tiny
// result, an overflow and NaN do.
REAL_INLINE bool outside_real_range(double r) { return outside_magnitudes(r, REAL_MIN, REAL_MAX); }

// Whether an exponent lies outside REAL_MIN to EXP_SAFE in magnitude, the
// same one comparison.  Within, it is a Real, and its exponential is one
// too (e^88 is 1.65e38, e^-88 6e-39): a power's product, its exponential's
// argument and its result need no test of their own.
inline constexpr double EXP_SAFE = 88.0;
REAL_INLINE bool outside_safe_exponent(double y) {
    return outside_magnitudes(y, REAL_MIN, EXP_SAFE);
}

// A raw double result brought into the range of the Real type: the usual
// case costs the one comparison, the rest takes the rare path.
REAL_INLINE Real real_result(double r) {
    if (outside_real_range(r)) [[unlikely]] {
        if (!(std::fabs(r) <= REAL_MAX)) real_fault_overflow();
        return Real(real_underflow(r));
    }
    return Real(r);
}

REAL_INLINE Real operator+(Real a, Real b) { return real_result(a.v + b.v); }
REAL_INLINE Real operator-(Real a, Real b) { return real_result(a.v - b.v); }
REAL_INLINE Real operator*(Real a, Real b) { return real_result(a.v * b.v); }
// A quotient by zero is never a Real (an infinity, or NaN for 0/0), so the
// divisor is tested on the rare path of the range test alone, before the
// overflow: the usual quotient costs one test, not two.
REAL_INLINE Real operator/(Real a, Real b) {
    double r = a.v / b.v;
    if (outside_real_range(r)) [[unlikely]] {
        if (b.v == 0.0) real_fault_division();
        if (!(std::fabs(r) <= REAL_MAX)) real_fault_overflow();
        return Real(real_underflow(r));
    }
    return Real(r);
}
REAL_INLINE Real operator-(Real a) { return Real(-a.v); }

REAL_INLINE bool operator<(Real a, Real b) { return a.v < b.v; }
REAL_INLINE bool operator>(Real a, Real b) { return a.v > b.v; }
REAL_INLINE bool operator<=(Real a, Real b) { return a.v <= b.v; }
REAL_INLINE bool operator>=(Real a, Real b) { return a.v >= b.v; }
REAL_INLINE bool operator==(Real a, Real b) { return a.v == b.v; }
REAL_INLINE bool operator!=(Real a, Real b) { return a.v != b.v; }

REAL_INLINE Real abs(Real x) { return Real(std::fabs(x.v)); }

// Natural logarithm, defined for x > 0.  Of a Real it lies within +-89 and,
// but for ln 1 = 0, above 1e-16 in magnitude: always a Real.
REAL_INLINE Real ln(Real x) {
    if (!(x.v > 0.0)) [[unlikely]]
        real_fault_invalid();
    return Real(kt_log(x.v));
}

// Exponential, defined for |x| < 127 * ln 2.  The result lies above 2^-127,
// never too small; just below the limit it may round beyond the largest Real.
REAL_INLINE Real exp(Real x) {
    if (!(std::fabs(x.v) < EXP_LIMIT)) [[unlikely]]
        real_fault_overflow();
    double r = kt_exp(x.v);
    if (!(r <= REAL_MAX)) [[unlikely]]
        real_fault_overflow();
    return Real(r);
}

// Square root, defined for x >= 0.  Of a Real it is 0 or between 2^-64 and
// 2^64: always a Real.
REAL_INLINE Real sqrt(Real x) {
    if (x.v < 0.0) [[unlikely]]
        real_fault_invalid();
    return Real(std::sqrt(x.v));
}

// x^a, formed as exp(a * ln x): defined only for x > 0.  The usual exponent
// takes one test for the product and the exponential; any other takes both
// operations' own tests, in their order.
REAL_INLINE Real pow(Real x, Real a) {
    const double y = a.v * ln(x).v;
    if (outside_safe_exponent(y)) [[unlikely]]
        return exp(real_result(y));
    return Real(kt_exp(y));
}

// Whether |a| + |b| + |c| + |d| is at most a quarter of the largest Real.
// Then no formula (x - y) * f + z or x * f + z, with x, y, z among a, b, c, d
// and |f| <= 2, can pass the largest Real, each step rounded as it is: such
// a formula cannot stop the program.  A formula whose value goes unused may
// then be left out without changing where the program stops.  The sum is
// formed on the bare doubles, which reach far beyond the Real's range.
REAL_INLINE bool within_quarter_range(Real a, Real b, Real c, Real d) {
    return std::fabs(a.v) + std::fabs(b.v) + std::fabs(c.v) + std::fabs(d.v) <= 0.25 * REAL_MAX;
}

// Of a Real, sine, cosine and arc tangent are 0 or at least 2^-128 in
// magnitude (a tiny argument gives itself back), and at most 1.6: always Reals.
REAL_INLINE Real sin(Real x) { return Real(kt_sin(x.v)); }
REAL_INLINE Real cos(Real x) { return Real(kt_cos(x.v)); }
REAL_INLINE Real atan(Real x) { return Real(kt_atan(x.v)); }
// The sine and cosine of one angle, the same values as sin(x) and cos(x).
REAL_INLINE void sincos(Real x, Real& s, Real& c) { kt_sincos(x.v, &s.v, &c.v); }

#undef REAL_INLINE
