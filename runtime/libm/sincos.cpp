// Sine and cosine of one argument together: one argument reduction for both.
// The branches are those of kt_sin (sin.cpp) and kt_cos (cos.cpp), taken
// together, so that the two results are bit for bit theirs; musl's sincos.c
// joins them the same way (musl's licence is in runtime/libm/COPYRIGHT).
#include <limits>

#include "runtime/libm.h"
#include "runtime/libm/internal.h"

using namespace kt_libm;

void kt_sincos(double x, double* sin, double* cos) {
    std::uint32_t ix = high_word(x) & 0x7fffffff;

    // |x| ~< pi/4
    if (ix <= 0x3fe921fb) {
        *sin = ix < 0x3e500000 ? x : kernel_sin(x, 0.0, 0);  // |x| < 2**-26: sin x = x
        *cos = ix < 0x3e46a09e ? 1.0 : kernel_cos(x, 0);    // |x| < 2**-27 * sqrt(2)
        return;
    }

    // sin and cos of Inf or NaN are NaN
    if (ix >= 0x7ff00000) {
        *sin = *cos = std::numeric_limits<double>::quiet_NaN();
        return;
    }

    // argument reduction
    double y[2];
    unsigned n = static_cast<unsigned>(rem_pio2(x, y));
    double s = kernel_sin(y[0], y[1], 1);
    double c = kernel_cos(y[0], y[1]);
    switch (n & 3) {
    case 0: *sin = s; *cos = c; break;
    case 1: *sin = c; *cos = -s; break;
    case 2: *sin = -s; *cos = -c; break;
    default: *sin = -c; *cos = s; break;
    }
}
