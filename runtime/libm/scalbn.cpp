// x * 2^n, rounded once.  Ported to C++ from musl's src/math/scalbn.c (musl:
// MIT licence, see runtime/libm/COPYRIGHT).  The changes: bit access by bit
// casts, double for double_t.
//
// At most two steps towards the end of the range and then one
// multiplication; below the normal range the steps stop 53 binary places
// short, so that the last multiplication is the only one that rounds.
#include "runtime/libm.h"

#include "runtime/libm/internal.h"

double kt_scalbn(double x, int n) {
    double y = x;
    if (n > 1023) {
        y *= 0x1p1023;
        n -= 1023;
        if (n > 1023) {
            y *= 0x1p1023;
            n -= 1023;
            if (n > 1023) n = 1023;
        }
    } else if (n < -1022) {
        // make sure final n < -53 to avoid double rounding in the subnormal
        // range
        y *= 0x1p-1022 * 0x1p53;
        n += 1022 - 53;
        if (n < -1022) {
            y *= 0x1p-1022 * 0x1p53;
            n += 1022 - 53;
            if (n < -1022) n = -1022;
        }
    }
    return y * kt_libm::as_double(static_cast<std::uint64_t>(0x3ff + n) << 52);
}
