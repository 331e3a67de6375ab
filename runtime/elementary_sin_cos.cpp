// Sine and cosine: the argument taken as it is up to 5/4, beyond reduced
// exactly to r = x - k pi/2 with |r| <= pi/4, kept as a sum of two doubles,
// then r = j/64 + d with |d| <= 1/128 and the addition theorems on the table
// of sin(j/64) and cos(j/64) (runtime/elementary_data.h).
#include <cstdint>

#include "runtime/elementary.h"
#include "runtime/elementary_data.h"
#include "runtime/elementary_parts.h"

namespace elementary {
namespace {

// x = k pi/2 + rh + rl: rh + rl within pi/4 and within 2^-66 |rh| of
// x - k pi/2 (the doubles come no nearer than 2^-62 to a multiple of pi/2),
// |rl| below 2^-40 |rh|; only k mod 4 matters.
struct Reduced {
    unsigned k;
    double rh, rl;
};

// |x| below 2^20: k = x 2/pi rounded, and x - k pi/2 with pi/2 in four
// parts, the first three of 33 bits so that their products with k (below
// 2^20) are exact and x - k P1 is exact (the two are within a factor of 2).
// Unless x lies within 2^-12 of a multiple of pi/2 (rarely), P1, P2 and P3
// suffice; nearer, the fourth part and every rounding error are kept.
inline Reduced reduce_medium(double x) {
    double k = round_to_integer(x * INV_PIO2);
    double t = x - k * PIO2_1;
    double kp2 = k * PIO2_2;
    Reduced r;
    r.k = static_cast<unsigned>(static_cast<std::int64_t>(k));
    double h = t - kp2;
    if (magnitude(h) > bits(0x1p-12)) {
        r.rh = h;
        r.rl = ((t - h) - kp2) - k * PIO2_3;
        return r;
    }
    double l1, l2;
    two_sum(t, -kp2, h, l1);
    two_sum(h, -(k * PIO2_3), h, l2);
    double l = (l1 + l2) - k * PIO2_4;
    fast_two_sum(h, l, r.rh, r.rl);
    return r;
}

__extension__ typedef unsigned __int128 u128;

// |x| from 2^20 on (Payne and Hanek): x = M 2^e with M an integer of 53
// bits, and x 2/pi mod 4 = M F 2^-190 mod 4, where F is the window of 192
// bits of 2/pi that begins 2 bits above the weight 2^-e: the bits before
// it give multiples of 4, those after it less than 2^-135.
[[gnu::noinline, gnu::cold]] Reduced reduce_large(double x) {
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

// From 2^-27 to 5/4 the argument is taken as it is, as its own reduced value
// without a rest (the table reaches 5/4): one comparison of the bits of |x|.
// Up to 5/4 the cosine stays above 0.31 and S d below 0.0075, so that the
// plain sum of the cosine's small terms still errs by less than 2^-6 of its
// last bit; the programs' angles mostly lie there.
constexpr double DIRECT_MAX = 1.25;
bool direct(double x) { return magnitude(x) - bits(0x1p-27) <= bits(DIRECT_MAX) - bits(0x1p-27); }

// Beyond 5/4.
inline Reduced reduce(double x) {
    if (magnitude(x) < bits(0x1p20)) [[likely]]
        return reduce_medium(x);
    return reduce_large(x);
}

// sin(r + q pi/2), q = k mod 4, of r = rh + rl, |r| <= pi/4 (a little
// more), from |r| = j/64 + d, |d| <= 1/128, and the addition theorem: with
// A + B d the first-order value at j/64 (A = S and B = C for the sine,
// A = C and B = -S for the cosine, S and C the sine and cosine of j/64),
// the value is A + B d + A (cos d - 1) + B (sin d - d).  The product B d is
// taken exactly from B's 26 leading bits (in the table) and d's, A plus that
// is kept exactly as a rounded sum and its error, and everything else is one
// small correction: the result is rounded once at the end.
// What the sine and the cosine of r share: the table row, d and the
// polynomials in d.
struct Offset {
    const double* row;   // of j: S hi, S lo, C hi, C lo, -S hi, -S lo, C, -S in parts
    double dh, dl;       // d
    double d26, drest;   // dh as its leading 26 bits and the rest
    double sd, cd;       // sin d - d and cos d - 1 of dh alone
    double dd;           // dh dl, the rest of (dh + dl)^2/2 in cos d - 1
    std::uint64_t sign;  // of r
};

template <bool REST>
inline Offset offset(double rh, double rl) {
    Offset o;
    o.sign = bits(rh) & (std::uint64_t{1} << 63);
    double a = from_bits(bits(rh) ^ o.sign);  // |r| = a + dl
    o.dl = REST ? from_bits(bits(rl) ^ o.sign) : 0.0;
    constexpr double SHIFT = 0x1.8p52;
    double js = a * 64.0 + SHIFT;  // j in the low bits
    o.row = SIN_COS[bits(js) & 127];
    o.dh = a - (js - SHIFT) * 0x1p-6;  // exact
    double z = o.dh * o.dh;
    o.sd = o.dh * z * (SIN_POLY[0] + z * SIN_POLY[1]);
    o.cd = z * (COS_POLY[0] + z * COS_POLY[1] + (z * z) * COS_POLY[2]);
    o.dd = REST ? o.dh * o.dl : 0.0;
    split(o.dh, o.d26, o.drest);
    return o;
}

// REST: whether r has a rest rl.  Without one (an argument taken as it is) dl
// and dd are zeros, and the terms they enter are left out: they would add
// zeros to a sum that is never zero, so the value is the same to the last
// bit.
//
// sin |r| = S + C d + S (cos d - 1) + C (sin d - d): C d is taken exactly
// from C's 26 leading bits and d's, and S plus it kept as a sum and its
// error, since for small j the sine may be no larger than C d.
template <bool REST>
inline double sin_abs(const Offset& o) {
    const double* t = o.row;
    double s, e;
    fast_two_sum(t[0], t[6] * o.d26, s, e);
    double near = REST ? (t[2] * o.dl - t[0] * o.dd) + t[3] * o.dh : t[3] * o.dh;
    double lo =
        ((e + t[1]) + (t[6] * o.drest + t[7] * o.dh)) + (near + (t[0] * o.cd + t[2] * o.sd));
    return s + lo;
}

// cos |r| = C - S d + C (cos d - 1) - S (sin d - d): the cosine lies above
// 0.69 and S d below 0.0062, so S d rounded errs by less than 2^-8 of the
// cosine's last bit, and a plain sum of the small terms suffices.
template <bool REST>
inline double cos_abs(const Offset& o) {
    const double* t = o.row + 2;
    double near = REST ? (t[2] * o.dl - t[0] * o.dd) + t[3] * o.dh : t[3] * o.dh;
    return t[0] + (t[2] * o.dh + ((t[1] + near) + (t[0] * o.cd + t[2] * o.sd)));
}

// sin(r + q pi/2), q = k mod 4: the sine of r (of |r| with r's sign) for
// even q, the cosine of r for odd q, negated for q = 2 and 3.
template <bool REST>
inline double sin_quarter(const Offset& o, unsigned q) {
    double v = q & 1 ? cos_abs<REST>(o) : from_bits(bits(sin_abs<REST>(o)) ^ o.sign);
    return from_bits(bits(v) ^ (std::uint64_t{(q >> 1) & 1} << 63));
}

// Both sin(r + q pi/2) and sin(r + (q + 1) pi/2), the same bits, with the
// sine and cosine of r each taken once: the four quarter turns give sin r,
// cos r, -sin r, -cos r in turn.
template <bool REST>
inline void sin_cos_quarter(const Offset& o, unsigned q, double* sin, double* cos) {
    double s = from_bits(bits(sin_abs<REST>(o)) ^ o.sign), c = cos_abs<REST>(o);
    double w[4] = {s, c, -s, -c};
    *sin = w[q & 3];
    *cos = w[(q + 1) & 3];
}

// Below 2^-27, sin x rounds to x and cos x to 1; beyond the finite doubles
// there is no value.  Each a single comparison of the bits of |x|, where
// two comparisons of x would make a branch that random signs mispredict;
// both are sought only once an argument is neither taken as it is nor
// reduced within 2^20.
bool tiny(double x) { return magnitude(x) < bits(0x1p-27); }
bool finite(double x) { return magnitude(x) < 0x7ff0000000000000u; }

// From 2^20 on, and the infinities and NaNs, apart: the usual path then
// calls nothing and keeps its values in the registers a call may change.
[[gnu::noinline, gnu::cold]] void sincos_beyond(double x, double* sin, double* cos) {
    if (!finite(x)) {
        *sin = *cos = x - x;
        return;
    }
    Reduced r = reduce_large(x);
    sin_cos_quarter<true>(offset<true>(r.rh, r.rl), r.k, sin, cos);
}

}  // namespace
}  // namespace elementary

double kt_sin(double x) {
    using namespace elementary;
    if (direct(x)) [[likely]]
        return sin_quarter<false>(offset<false>(x, 0.0), 0);
    if (tiny(x)) return x;
    if (!finite(x)) return x - x;
    Reduced r = reduce(x);
    return sin_quarter<true>(offset<true>(r.rh, r.rl), r.k);
}

double kt_cos(double x) {
    using namespace elementary;
    if (direct(x)) [[likely]]
        return sin_quarter<false>(offset<false>(x, 0.0), 1);
    if (tiny(x)) return 1.0;
    if (!finite(x)) return x - x;
    Reduced r = reduce(x);
    return sin_quarter<true>(offset<true>(r.rh, r.rl), r.k + 1);  // cos x = sin(x + pi/2)
}

void kt_sincos(double x, double* sin, double* cos) {
    using namespace elementary;
    if (direct(x)) [[likely]] {
        sin_cos_quarter<false>(offset<false>(x, 0.0), 0, sin, cos);
        return;
    }
    if (magnitude(x) < bits(0x1p20)) {
        if (tiny(x)) {
            *sin = x;
            *cos = 1.0;
            return;
        }
        Reduced r = reduce_medium(x);
        sin_cos_quarter<true>(offset<true>(r.rh, r.rl), r.k, sin, cos);
        return;
    }
    sincos_beyond(x, sin, cos);
}
