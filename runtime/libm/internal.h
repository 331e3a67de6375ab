// What the elementary functions of runtime/libm.h share: access to the bits
// of a double, the reduction of an argument of sine and cosine by pi/2, the
// two kernels on [-pi/4, pi/4] and the tables of the exponential and the
// logarithm.
//
// Ported to C++ from musl's src/internal/libm.h, src/math/exp_data.h and
// src/math/log_data.h (musl: MIT licence, see runtime/libm/COPYRIGHT; the
// exponential's and logarithm's tables: Copyright (c) 2018, Arm Limited,
// SPDX-License-Identifier: MIT).  The bits of a double are read and written
// by bit casts, not through unions; double_t is double on every target the
// programs are built for and is written so.
#pragma once

#include <cstdint>

namespace kt_libm {

inline std::uint64_t as_bits(double x) { return __builtin_bit_cast(std::uint64_t, x); }
inline double as_double(std::uint64_t i) { return __builtin_bit_cast(double, i); }
// The upper 32 bits of a double: sign, exponent and the top 20 bits of the
// mantissa.
inline std::uint32_t high_word(double x) { return static_cast<std::uint32_t>(as_bits(x) >> 32); }

// x reduced by pi/2: x = n * pi/2 + y[0] + y[1], |y[0] + y[1]| <= pi/4 about,
// y[1] the tail of y[0].  Returns n (its last bits are what matter).  For
// |x| above about pi/4 only; for an infinity or NaN y is NaN.
int rem_pio2(double x, double* y);

// The reduction of a large argument, 2^20 * pi/2 and beyond: x[0..nx-1] are
// 24-bit pieces of |x| with x[0] * 2^e0 its leading piece; y[0] + y[1] is the
// remainder, the result n mod 8.
int rem_pio2_large(const double* x, double* y, int e0, int nx);

// Sine and cosine of x + y on [-pi/4, pi/4], y the tail of x; iy = 0 says
// y is 0.
double kernel_sin(double x, double y, int iy);
double kernel_cos(double x, double y);

inline constexpr int EXP_TABLE_BITS = 7;
inline constexpr int EXP_POLY_ORDER = 5;
struct ExpData {
    double invln2N;
    double shift;
    double negln2hiN;
    double negln2loN;
    double poly[4];  // the last four coefficients
    std::uint64_t tab[2 * (1 << EXP_TABLE_BITS)];
};
extern const ExpData exp_data;

inline constexpr int LOG_TABLE_BITS = 7;
inline constexpr int LOG_POLY_ORDER = 6;
inline constexpr int LOG_POLY1_ORDER = 12;
struct LogData {
    double ln2hi;
    double ln2lo;
    double poly[LOG_POLY_ORDER - 1];  // the first coefficient is 1
    double poly1[LOG_POLY1_ORDER - 1];
    struct {
        double invc, logc;
    } tab[1 << LOG_TABLE_BITS];
    // Without a fused multiply-add: c itself as chi + clo.
    struct {
        double chi, clo;
    } tab2[1 << LOG_TABLE_BITS];
};
extern const LogData log_data;

}  // namespace kt_libm
