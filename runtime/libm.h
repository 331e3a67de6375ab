// SPDX-License-Identifier: MIT
// The elementary functions of the checked arithmetic, the project's own:
// sine, cosine, arc tangent, exponential and natural logarithm of a double,
// and its scaling by a power of two.
//
// The C libraries the programs are built with (glibc natively, musl in the
// WebAssembly build, and glibc's choice between variants at run time) round
// these functions differently in the last bit for some arguments.  The
// programs take them from here instead, the same code compiled with the same
// rules (no fused multiply-adds) in every build, so that every build gives
// the same bits.  The code is a C++ port of musl's math library
// (runtime/libm/, with musl's copyright and licence in runtime/libm/COPYRIGHT);
// each result lies within 1 ulp of the exact value.
//
// The functions set neither errno nor the floating-point exception flags.
// For an argument outside their domain they give what musl gives: NaN for
// the sine and cosine of an infinity, -inf for ln 0, NaN for ln of a
// negative value, inf or 0 for an exponential out of range.
#pragma once

double kt_sin(double x);
double kt_cos(double x);
// Both at once, bit for bit kt_sin(x) and kt_cos(x), with one reduction.
void kt_sincos(double x, double* sin, double* cos);
double kt_atan(double x);
double kt_exp(double x);
double kt_log(double x);
// x * 2^n rounded once, as ldexp gives it; in the programs' own code so that
// they need no maths library.
double kt_scalbn(double x, int n);
