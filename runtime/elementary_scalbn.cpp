// x 2^n rounded once: multiplications by powers of two, exact while the
// result stays normal; toward the subnormal numbers the steps go by 2^-969
// (= 2^-1022 2^53) so that only the last one can round.
#include "runtime/elementary.h"
#include "runtime/elementary_parts.h"

double kt_scalbn(double x, int n) {
    using elementary::power_of_2;
    if (n > 1023) {
        x *= 0x1p1023;
        n -= 1023;
        if (n > 1023) {
            x *= 0x1p1023;
            n -= 1023;
            if (n > 1023) n = 1023;  // the result is infinite (or 0, NaN) already
        }
    } else if (n < -1022) {
        x *= 0x1p-969;
        n += 969;
        if (n < -1022) {
            x *= 0x1p-969;
            n += 969;
            if (n < -1022) n = -1022;
        }
    }
    return x * power_of_2(n);
}
