// The exact steps the elementary functions (runtime/elementary.h) are built
// from: sums and products of two doubles kept exactly as a rounded value and
// its error, without fused multiply-adds, and the bits of a double.
#pragma once

#include <cstdint>

namespace elementary {

inline std::uint64_t bits(double x) { return __builtin_bit_cast(std::uint64_t, x); }
inline double from_bits(std::uint64_t b) { return __builtin_bit_cast(double, b); }

// The bits of |x|: the doubles of one sign are ordered as these integers.
inline std::uint64_t magnitude(double x) { return bits(x) & 0x7fffffffffffffffu; }

// 2^n for n in the normal range, -1022 .. 1023.
inline double power_of_2(int n) { return from_bits(static_cast<std::uint64_t>(n + 1023) << 52); }

// s + e = a + b exactly, s = a + b rounded (Knuth's two-sum: any a and b).
inline void two_sum(double a, double b, double& s, double& e) {
    s = a + b;
    double bb = s - a;
    e = (a - (s - bb)) + (b - bb);
}

// The same where |a| >= |b| or a = 0 (Dekker's fast two-sum).
inline void fast_two_sum(double a, double b, double& s, double& e) {
    s = a + b;
    e = (a - s) + b;
}

// a = hi + lo with hi of 26 significant bits (Veltkamp's splitting), so that
// products of two halves are exact; |a| below 2^995.
inline double leading_26(double a) {
    double t = 134217729.0 * a;  // 2^27 + 1
    return t - (t - a);
}
inline void split(double a, double& hi, double& lo) {
    hi = leading_26(a);
    lo = a - hi;
}

// p + e = a b exactly, p = a b rounded (Dekker's product), for a and b whose
// product neither overflows nor falls below about 2^-969.
inline void two_prod(double a, double b, double& p, double& e) {
    double ah, al, bh, bl;
    split(a, ah, al);
    split(b, bh, bl);
    p = a * b;
    e = ((ah * bh - p) + ah * bl + al * bh) + al * bl;
}

// Round to the nearest integer (ties to even) of |x| < 2^51, as a double.
inline double round_to_integer(double x) {
    constexpr double SHIFT = 0x1.8p52;
    return (x + SHIFT) - SHIFT;
}

}  // namespace elementary
