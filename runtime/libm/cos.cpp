// Cosine of a double.  Ported to C++ from musl 1.2.2's src/math/cos.c (as
// Debian's emscripten 3.1.6 ships it), which comes from FreeBSD; musl's
// licence is in runtime/libm/COPYRIGHT, Sun's notice follows.  The changes:
// bit access by bit casts, no forced evaluations for the exception flags,
// a fixed quiet NaN for an infinity or NaN.
/* origin: FreeBSD /usr/src/lib/msun/src/s_cos.c */
/*
 * ====================================================
 * Copyright (C) 1993 by Sun Microsystems, Inc. All rights reserved.
 *
 * Developed at SunPro, a Sun Microsystems, Inc. business.
 * Permission to use, copy, modify, and distribute this
 * software is freely granted, provided that this notice
 * is preserved.
 * ====================================================
 */
/* cos(x)
 * Return cosine function of x.
 *
 * kernel function:
 *      kernel_sin      ... sine function on [-pi/4,pi/4]
 *      kernel_cos      ... cosine function on [-pi/4,pi/4]
 *      rem_pio2        ... argument reduction routine
 *
 * Method.
 *      Let S,C and T denote the sin, cos and tan respectively on
 *      [-PI/4, +PI/4]. Reduce the argument x to y1+y2 = x-k*pi/2
 *      in [-pi/4 , +pi/4], and let n = k mod 4.
 *      We have
 *
 *          n        sin(x)      cos(x)        tan(x)
 *     ----------------------------------------------------------
 *          0          S           C             T
 *          1          C          -S            -1/T
 *          2         -S          -C             T
 *          3         -C           S            -1/T
 *     ----------------------------------------------------------
 *
 * Special cases:
 *      Let trig be any of sin, cos, or tan.
 *      trig(+-INF)  is NaN, with signals;
 *      trig(NaN)    is that NaN;
 *
 * Accuracy:
 *      TRIG(x) returns trig(x) nearly rounded
 */
#include <limits>

#include "runtime/libm.h"
#include "runtime/libm/internal.h"

using namespace kt_libm;

double kt_cos(double x) {
    std::uint32_t ix = high_word(x) & 0x7fffffff;

    // |x| ~< pi/4
    if (ix <= 0x3fe921fb) {
        if (ix < 0x3e46a09e)  // |x| < 2**-27 * sqrt(2)
            return 1.0;
        return kernel_cos(x, 0);
    }

    // cos(Inf or NaN) is NaN
    if (ix >= 0x7ff00000)
        return std::numeric_limits<double>::quiet_NaN();

    // argument reduction
    double y[2];
    unsigned n = static_cast<unsigned>(rem_pio2(x, y));
    switch (n & 3) {
    case 0: return kernel_cos(y[0], y[1]);
    case 1: return -kernel_sin(y[0], y[1], 1);
    case 2: return -kernel_cos(y[0], y[1]);
    default: return kernel_sin(y[0], y[1], 1);
    }
}
