// The operations of the checked real arithmetic (runtime/real.h) on bare
// doubles, without any range rule: the arithmetic of the plain twin of each
// computation, the baseline the benchmarks measure the checked one against.
//
// They are the same elementary functions (runtime/elementary.h) and the same
// square root, and powers are exp(a * ln x) as in the checked arithmetic, so
// that on data that meet no failure both give the same bits.
//
// The names are those of the checked operations.  They live in a namespace
// of their own, since the C library already has sqrt, exp, pow ... of a
// double: a computation written over the number type takes them into its
// namespace with using-declarations, which hide the C library's; a Real
// argument still finds the checked operations by argument-dependent lookup.
#pragma once

#include <cmath>

#include "runtime/elementary.h"

namespace plain_real {

#define PLAIN_INLINE [[gnu::always_inline]] inline

PLAIN_INLINE double abs(double x) { return std::fabs(x); }
PLAIN_INLINE double ln(double x) { return kt_log(x); }
PLAIN_INLINE double exp(double x) { return kt_exp(x); }
PLAIN_INLINE double sqrt(double x) { return std::sqrt(x); }
PLAIN_INLINE double pow(double x, double a) { return kt_exp(a * kt_log(x)); }
PLAIN_INLINE double sin(double x) { return kt_sin(x); }
PLAIN_INLINE double cos(double x) { return kt_cos(x); }
PLAIN_INLINE double atan(double x) { return kt_atan(x); }
PLAIN_INLINE void sincos(double x, double& s, double& c) { kt_sincos(x, &s, &c); }
// Bare doubles have no range to leave: no formula on them stops the program.
PLAIN_INLINE bool within_quarter_range(double, double, double, double) { return true; }

#undef PLAIN_INLINE

}  // namespace plain_real
