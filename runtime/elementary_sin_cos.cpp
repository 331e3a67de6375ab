// Sine and cosine: the argument reduced exactly to r = x - k pi/2 with
// |r| <= pi/4, kept as a sum of two doubles, then r = j/64 + d with
// |d| <= 1/128 and the addition theorems on the table of sin(j/64) and
// cos(j/64) (runtime/elementary_data.h).
#include <cstdint>

#include "runtime/elementary.h"
#include "runtime/elementary_data.h"
#include "runtime/elementary_parts.h"

namespace elementary {
namespace {

// x = k pi/2 + rh + rl, rh + rl within pi/4 and correct to about 2^-130 of
// |x| below 2^20 and 2^-135 above; only k mod 4 matters.
struct Reduced {
    unsigned k;
    double rh, rl;
};

// |x| below 2^20: k = x 2/pi rounded, and x - k pi/2 with pi/2 in four
// parts, the first three of 33 bits so that their products with k (below
// 2^20) are exact and x - k P1 is exact (the two are within a factor of 2).
Reduced reduce_medium(double x) {
    double k = round_to_integer(x * INV_PIO2);
    double t = x - k * PIO2_1;
    double h, l1, l2;
    two_sum(t, -(k * PIO2_2), h, l1);
    two_sum(h, -(k * PIO2_3), h, l2);
    double l = (l1 + l2) - k * PIO2_4;
    Reduced r;
    fast_two_sum(h, l, r.rh, r.rl);
    r.k = static_cast<unsigned>(static_cast<std::int64_t>(k));
    return r;
}

__extension__ typedef unsigned __int128 u128;

// |x| from 2^20 on (Payne and Hanek): x = M 2^e with M an integer of 53
// bits, and x 2/pi mod 4 = M F 2^-190 mod 4, where F is the window of 192
// bits of 2/pi that begins 2 bits above the weight 2^-e: the bits before
// it give multiples of 4, those after it less than 2^-135.
Reduced reduce_large(double x) {
    std::uint64_t b = bits(x);
    bool negative = b >> 63;
    int e = static_cast<int>((b >> 52) & 0x7ff) - 1075;  // 20 - 52 .. 971
    std::uint64_t M = (b & 0xfffffffffffffu) | (std::uint64_t{1} << 52);
    // The bit p of TWO_OVER_PI (from the top of word 0) weighs 2^(63 - p).
    int p0 = 62 + e;
    int w = p0 >> 6, s = p0 & 63;
    std::uint64_t F[3];
    for (int i = 0; i < 3; ++i)
        F[i] = s == 0 ? TWO_OVER_PI[w + i]
                      : (TWO_OVER_PI[w + i] << s) | (TWO_OVER_PI[w + i + 1] >> (64 - s));
    // R = M F mod 2^192, in three words, the most significant R[0].
    u128 t2 = static_cast<u128>(M) * F[2];
    u128 t1 = static_cast<u128>(M) * F[1] + static_cast<std::uint64_t>(t2 >> 64);
    std::uint64_t r0 = M * F[0] + static_cast<std::uint64_t>(t1 >> 64);
    std::uint64_t r1 = static_cast<std::uint64_t>(t1), r2 = static_cast<std::uint64_t>(t2);
    // k mod 4 is the top two bits; the fraction the 190 below, taken to the
    // nearest integer: from 1/2 on, one more quarter turn and the fraction
    // minus 1.
    unsigned k = static_cast<unsigned>(r0 >> 62);
    std::uint64_t f0 = r0 << 2 | r1 >> 62, f1 = r1 << 2 | r2 >> 62, f2 = r2 << 2;
    bool below = f0 >> 63;
    if (below) {  // 2^192 - f, the distance up to the next quarter turn
        ++k;
        f0 = ~f0;
        f1 = ~f1;
        f2 = ~f2;
        if (++f2 == 0 && ++f1 == 0) ++f0;
    }
    // The fraction (f0 f1 f2) 2^-192 to 106 bits: shifted until its leading
    // bit is the top of f0 (it is never below 2^-70 for a double x).
    int shift = 0;
    if (f0 == 0) {
        f0 = f1;
        f1 = f2;
        f2 = 0;
        shift = 64;
    }
    int z = __builtin_clzll(f0);
    if (z > 0) {
        f0 = f0 << z | f1 >> (64 - z);
        f1 = f1 << z | f2 >> (64 - z);
    }
    shift += z;
    double fh = static_cast<double>(f0 >> 11) * power_of_2(-53 - shift);
    double fl = static_cast<double>((f0 & 0x7ff) << 42 | f1 >> 22) * power_of_2(-106 - shift);
    // r = fraction pi/2, as two doubles.
    double ph, pe;
    two_prod(fh, PIO2_HI, ph, pe);
    double pl = pe + (fh * PIO2_LO + fl * PIO2_HI);
    Reduced r;
    fast_two_sum(ph, pl, r.rh, r.rl);
    if (below) {
        r.rh = -r.rh;
        r.rl = -r.rl;
    }
    if (negative) {
        r.rh = -r.rh;
        r.rl = -r.rl;
        k = 0u - k;
    }
    r.k = k;
    return r;
}

Reduced reduce(double x) {
    double ax = x < 0 ? -x : x;
    if (ax <= 0x1.921fb54442d18p-1) return {0, x, 0.0};  // within pi/4
    if (ax < 0x1p20) return reduce_medium(x);
    return reduce_large(x);
}

// sin and cos of r = rh + rl, |r| <= pi/4 (a little more), from
// r = +-(j/64 + d): sin r = S + C d + S (cos d - 1) + C (sin d - d) and
// cos r = C - S d + C (cos d - 1) - S (sin d - d), with S and C the sine
// and cosine of j/64.  The leading products C d and S d are taken exactly
// and each result is its largest term plus one small correction, rounded
// once at the end.
struct Offset {
    const double* row;  // sin hi, sin lo, cos hi, cos lo of j/64
    double dh, dl;      // d
    double sd, cd;      // sin d - d and cos d - 1 of dh alone
    double dd;          // dh dl, the rest of (dh + dl)^2/2 in cos d - 1
    bool negative;      // r < 0
};

Offset offset(double rh, double rl) {
    Offset o;
    o.negative = rh < 0;
    double a = o.negative ? -rh : rh;
    int j = static_cast<int>(a * 64.0 + 0.5);
    o.row = SIN_COS[j];
    o.dh = a - j * 0x1p-6;  // exact
    o.dl = o.negative ? -rl : rl;
    double z = o.dh * o.dh;
    o.sd = o.dh * z * (SIN_POLY[0] + z * (SIN_POLY[1] + z * SIN_POLY[2]));
    o.cd = z * (COS_POLY[0] + z * (COS_POLY[1] + z * COS_POLY[2]));
    o.dd = o.dh * o.dl;
    return o;
}

double sin_of(const Offset& o) {
    const double* t = o.row;
    double ph, pl, s, e;
    two_prod(t[2], o.dh, ph, pl);
    fast_two_sum(t[0], ph, s, e);
    double lo = e + pl + t[1] + (t[2] * o.dl + t[3] * o.dh) + (t[0] * (o.cd - o.dd) + t[2] * o.sd);
    double v = s + lo;
    return o.negative ? -v : v;
}

double cos_of(const Offset& o) {
    const double* t = o.row;
    double ph, pl, s, e;
    two_prod(t[0], o.dh, ph, pl);
    fast_two_sum(t[2], -ph, s, e);
    double lo = e - pl + t[3] - (t[0] * o.dl + t[1] * o.dh) + (t[2] * (o.cd - o.dd) - t[0] * o.sd);
    return s + lo;
}

// Below 2^-27, sin x rounds to x and cos x to 1; beyond the finite doubles
// there is no value.
bool tiny(double x) { return x > -0x1p-27 && x < 0x1p-27; }
bool finite(double x) { return x - x == 0.0; }

}  // namespace
}  // namespace elementary

double kt_sin(double x) {
    using namespace elementary;
    if (tiny(x)) return x;
    if (!finite(x)) return x - x;
    Reduced r = reduce(x);
    Offset o = offset(r.rh, r.rl);
    switch (r.k & 3) {
    case 0: return sin_of(o);
    case 1: return cos_of(o);
    case 2: return -sin_of(o);
    default: return -cos_of(o);
    }
}

double kt_cos(double x) {
    using namespace elementary;
    if (tiny(x)) return 1.0;
    if (!finite(x)) return x - x;
    Reduced r = reduce(x);
    Offset o = offset(r.rh, r.rl);
    switch (r.k & 3) {
    case 0: return cos_of(o);
    case 1: return -sin_of(o);
    case 2: return -cos_of(o);
    default: return sin_of(o);
    }
}

void kt_sincos(double x, double* sin, double* cos) {
    using namespace elementary;
    if (tiny(x)) {
        *sin = x;
        *cos = 1.0;
        return;
    }
    if (!finite(x)) {
        *sin = *cos = x - x;
        return;
    }
    Reduced r = reduce(x);
    Offset o = offset(r.rh, r.rl);
    double s = sin_of(o), c = cos_of(o);
    switch (r.k & 3) {
    case 0: *sin = s, *cos = c; break;
    case 1: *sin = c, *cos = -s; break;
    case 2: *sin = -s, *cos = -c; break;
    default: *sin = -c, *cos = s; break;
    }
}
