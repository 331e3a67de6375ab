// The elementary functions of the checked arithmetic, the project's own:
// sine, cosine, arc tangent, exponential and natural logarithm of a double,
// and its scaling by a power of two.
//
// The C libraries the programs are built with (glibc natively, with its
// choice between variants at run time, and another in the WebAssembly build)
// round these functions differently in the last bit for some arguments.  The
// programs take them from here instead, the same code compiled with the same
// rules (IEEE double, no fused multiply-adds, no table or branch that depends
// on the build) in every build, so that every build gives the same bits.
//
// Each function reduces its argument exactly (sine and cosine beyond 5/4 to
// within pi/4 of a multiple of pi/2, for every finite double: with pi/2 in
// four parts below 2^20, with the bits of 2/pi in integer arithmetic beyond),
// then looks up a table row near the reduced argument and adds a short
// polynomial in what is left.  The table entries are sums of two doubles;
// where the first-order term may be as large as the table's value (the
// sine, the logarithm, the arc tangent up to 2) it is taken exactly, and
// everywhere else the small terms are summed plainly, their roundings
// weighing a few hundredths of the last bit at most, so the one rounding
// that matters is the last: each result lies within 0.55 ulp of the exact
// value and is the correctly rounded one for all but a few arguments
// (about 7 in 10^4 or fewer, tests/accuracy/).  The tables and
// the coefficients (Chebyshev interpolants, near the minimax ones) are
// computed by scripts/gen-elementary into runtime/elementary_data.h.
//
// The functions set neither errno nor the floating-point exception flags.
// Outside their domains: NaN for the sine and cosine of an infinity, -inf
// for ln 0, NaN for ln of a negative value, inf or 0 for an exponential out
// of range.
//
// Their results depend on the argument alone and they touch no memory but
// their own tables, so they are declared const: a compiler may take the
// result of one call for another with the same argument (the channel's
// width equation takes ln x of one width for each of its twelve powers).
#pragma once

[[gnu::const]] double kt_sin(double x);
[[gnu::const]] double kt_cos(double x);
// Both at once, bit for bit kt_sin(x) and kt_cos(x), with one reduction.
void kt_sincos(double x, double* sin, double* cos);
[[gnu::const]] double kt_atan(double x);
[[gnu::const]] double kt_exp(double x);
[[gnu::const]] double kt_log(double x);
// x * 2^n rounded once, as ldexp gives it; in the programs' own code so that
// they need no maths library.
[[gnu::const]] double kt_scalbn(double x, int n);
