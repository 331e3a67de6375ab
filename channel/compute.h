// The regime computation of the regulated channel, over the number type N
// (Real or double, see channel/channel.h).  Included by the files that
// instantiate the functions of channel/channel.h for one number type:
// channel/compute.cpp for the program, bench/plain_channel.cpp for the plain
// twin.  Each of those functions is the formula of the same name below,
// inlined into it (their definitions close this file); the formulas call one
// another through those functions, so that each number type has one copy of
// every formula.
//
// Every quantity goes through the arithmetic of N, and every formula is
// evaluated in the order written: the factors that a formula forms first
// are named locals computed before the chain, which then runs left to right.
// That order decides which failure stops the program first, in the checked
// arithmetic; in the plain twin it gives the same bits.
#pragma once

#include "channel/channel.h"
#include "runtime/plain_real.h"

namespace channel_computation {

// The operations on double; a Real finds its own (runtime/real.h).
using plain_real::abs;
using plain_real::pow;
using plain_real::sqrt;

namespace formulas {

#define FORMULA [[gnu::always_inline]] inline

// What the computation tells whoever follows it (the worked solution of a
// report): the intermediates once formed, every Newton step, the rule that
// ended the iteration.  The programs follow nothing: NoTrace's empty calls
// vanish when inlined, and compute_channel costs what it did.
struct NoTrace {
    template <class K>
    void coefficients(const K&) {}
    void no_result_below_v01() {}
    template <class N>
    void newton(int, N, N, N) {}
    void step_bound() {}
};

// Fractional exponents: the doubles nearest to the fractions; 1/4 and 3/4
// are exact.
constexpr double ONE_SIXTH = 1.0 / 6;
constexpr double ONE_THIRD = 1.0 / 3;
constexpr double SEVEN_SIXTHS = 7.0 / 6;
constexpr double FOUR_THIRDS = 4.0 / 3;
constexpr double FIVE_THIRDS = 5.0 / 3;
constexpr double ONE_QUARTER = 0.25;
constexpr double THREE_QUARTERS = 0.75;

// Powers of the width equation (f) and of its derivative (f').
constexpr double E1 = 13.0;
constexpr double E2 = 35.0 / 3;
constexpr double E3 = 31.0 / 3;
constexpr double E4 = 10.0;
constexpr double E5 = 26.0 / 3;
constexpr double E6 = 22.0 / 3;
constexpr double D1 = 12.0;
constexpr double D2 = 32.0 / 3;
constexpr double D3 = 28.0 / 3;
constexpr double D4 = 9.0;
constexpr double D5 = 23.0 / 3;
constexpr double D6 = 19.0 / 3;

constexpr double PI_5 = 3.14159;                   // pi to five decimals
constexpr double DAY_PER_DENSITY = 32.6037735849;  // s per day / grain density
constexpr double TOLERANCE = 0.01;                 // relative change of the width

// Critical velocity at which sediment of diameter dd starts to move at depth
// h: (h^(1/6) * 4.4) * dd^(1/3), with dd^(1/3) formed first.  Inlined into
// each use, so that each use is its own failing place.
template <class N>
FORMULA N critical_velocity(N h, N dd) {
    N d13 = pow(dd, ONE_THIRD);
    N h16 = pow(h, ONE_SIXTH);
    return h16 * 4.4 * d13;
}

// Sediment discharge b * 0.95 * sqrt(dd) * (u/uc)^3 * (u - uc) * (dd/h)^(1/4),
// its factors formed first in the order (dd/h)^(1/4), u - uc, (u/uc)^3,
// sqrt(dd).  Inlined into each use like critical_velocity.
template <class N>
FORMULA N sediment_discharge(N b, N dd, N u, N uc, N h) {
    N depth_term = pow(dd / h, ONE_QUARTER);
    N excess = u - uc;
    N ratio3 = pow(u / uc, 3.0);
    N root_d = sqrt(dd);
    return b * 0.95 * root_d * ratio3 * excess * depth_term;
}

template <class N>
FORMULA void set_channel_defaults(ChannelDataOf<N>& data) {
    data.m1 = 1;
    data.p = 0.033;
    data.Bp = 60.0;
}

template <class N>
FORMULA void compute_coefficients(const ChannelDataOf<N>& data, ChannelCoefficientsOf<N>& k) {
    const N m1 = N(static_cast<double>(data.m1));

    // Diameter after regulation and stream-count factor.
    k.d = data.ALFAd * data.d1;
    k.Km1 = N(35.66916) / m1 / m1 / PI_5 / PI_5;

    // Critical velocity before regulation, roughness factor,
    // critical-velocity factor after regulation.
    k.v01 = critical_velocity(data.H1, data.d1);
    k.kn = sqrt(data.I) / data.Q;
    k.u0 = pow(data.ALFAd * data.d1, ONE_THIRD) * 4.4;

    // Transport target.
    {
        N depth_term = pow(data.H1 * data.ALFAd, ONE_QUARTER);
        N excess = data.v1 - k.v01;
        N ratio3 = pow(data.v1 / k.v01, 3.0);
        N root_alfad = sqrt(data.ALFAd);
        k.Gr =
            data.ALFAr / root_alfad * data.b01 * ratio3 * excess / depth_term * k.u0 * k.u0 * k.u0;
    }

    // Akl scale, B^2 * H, square of the bank slope.
    k.Sa = sqrt(data.ALFAd * data.d1 * data.Akl / k.Km1) / data.I;
    k.B2H = data.Q * k.Sa;
    k.m2 = data.m * data.m;

    // Coefficients of the width equation.
    WidthCoefficientsOf<N>& c = k.c;
    c.c1 = N(0.25) / k.m2 / k.Sa / k.Sa;
    c.c2 = pow(k.B2H, ONE_SIXTH) * k.u0 / 2.0 / k.m2 / k.Sa;
    {
        N b13 = pow(k.B2H, ONE_THIRD);
        N u0u0 = k.u0 * k.u0;
        c.c3 = u0u0 * b13 / 4.0 / k.m2;
    }
    c.c4 = k.B2H / data.m / k.Sa / k.Sa;
    {
        N b76 = pow(k.B2H, SEVEN_SIXTHS);
        N two_u0 = N(2.0) * k.u0;
        c.c5 = two_u0 * b76 / data.m / k.Sa;
    }
    {
        N b43 = pow(k.B2H, FOUR_THIRDS);
        N u0u0 = k.u0 * k.u0;
        c.c6 = u0u0 * b43 / data.m;
    }
    {
        N root = pow(k.B2H, THREE_QUARTERS) * k.Gr * k.Sa * k.Sa * k.Sa / 2.0 / data.m;
        c.c7 = root * root;
    }
}

template <class N>
FORMULA void width_equation(const WidthCoefficientsOf<N>& c, std::type_identity_t<N> x, N& f,
                            N& fprime) {
    // f: the powers from term 6 back to term 1, each times its coefficient.
    N t6 = pow(x, E6) * c.c6;
    N t5 = pow(x, E5) * c.c5;
    N t4 = pow(x, E4) * c.c4;
    N t3 = pow(x, E3) * c.c3;
    N t2 = pow(x, E2) * c.c2;
    N t1 = pow(x, E1) * c.c1;
    f = t1 - t2 + t3 - t4 + t5 - t6 - c.c7;

    // f': likewise, each term (factor * coefficient) * power.
    N p6 = pow(x, D6);
    N s6 = N(E6) * c.c6 * p6;
    N p5 = pow(x, D5);
    N s5 = N(E5) * c.c5 * p5;
    N p4 = pow(x, D4);
    N s4 = N(E4) * c.c4 * p4;
    N p3 = pow(x, D3);
    N s3 = N(E3) * c.c3 * p3;
    N p2 = pow(x, D2);
    N s2 = N(E2) * c.c2 * p2;
    N p1 = pow(x, D1);
    N s1 = N(E1) * c.c1 * p1;
    fprime = s1 - s2 + s3 - s4 + s5 - s6;
}

template <class N>
FORMULA N newton_step(const WidthCoefficientsOf<N>& c, std::type_identity_t<N> x) {
    N f, fprime;
    channel_computation::width_equation<N>(c, x, f, fprime);
    N correction = f / fprime;
    return x - correction;
}

// compute_channel followed by trace: trace.coefficients(k) once they are
// formed, trace.newton(step, Bp, Bnew, relative) after every Newton step
// (step from 1, Bp the width it started from, relative the change it is
// judged by), and the rule that ends without a width.
template <class N, class Trace>
FORMULA bool compute_channel(ChannelDataOf<N>& data, ChannelResultOf<N>& result, Trace& trace) {
    ChannelCoefficientsOf<N> k;
    channel_computation::compute_coefficients<N>(data, k);
    trace.coefficients(k);

    // A result exists only above the critical velocity before regulation.
    if (!(data.v1 > k.v01)) {
        trace.no_result_below_v01();
        return false;
    }

    // Width iteration from the assumed width; each width that fails the
    // test becomes Bp before the next step.
    const N Bp_before = data.Bp;
    N Bnew = channel_computation::newton_step<N>(k.c, data.Bp);
    for (int steps = 1;; ++steps) {
        N change = abs(Bnew - data.Bp);
        N relative = change / abs(Bnew);
        trace.newton(steps, data.Bp, Bnew, relative);
        if (!(relative > TOLERANCE)) break;
        if (steps == MAX_NEWTON_STEPS) {
            data.Bp = Bp_before;
            trace.step_bound();
            return false;
        }
        data.Bp = Bnew;
        Bnew = channel_computation::newton_step<N>(k.c, data.Bp);
    }
    const N B = Bnew;

    // The cross-section after regulation.
    const N H = k.B2H / B / B;
    N b0;
    {
        N hb = H * B / data.m;
        N two_m = N(2.0) * data.m;
        N half_width = B / 2.0 / data.m;
        b0 = two_m * sqrt(half_width * half_width - hb);
    }
    const N v = data.Q / B / H;
    N n;
    {
        N h53 = pow(H, FIVE_THIRDS);
        N knB = k.kn * B;
        n = knB * h53;
    }
    const N Hn = (B - b0) / 2.0 / data.m;
    const N v0 = critical_velocity(H, k.d);

    // Sediment discharges after and before regulation.  The squared
    // balance also has roots where v < v0; there the discharge after
    // regulation is none.
    N Qr = sediment_discharge(b0, k.d, v, v0, H);
    const N Qr1 = sediment_discharge(data.b01, data.d1, data.v1, k.v01, data.H1);
    if (v0 > v) Qr = 0.0;

    // Deposit volumes per day.
    N Qrd;
    {
        N grains = N(DAY_PER_DENSITY) * Qr;
        N solid = N(1.0) - data.p;
        Qrd = grains / solid;
    }
    N Qrd1;
    {
        N grains = N(DAY_PER_DENSITY) * Qr1;
        N solid = N(1.0) - data.p;
        Qrd1 = grains / solid;
    }

    result = ChannelResultOf<N>{B, H, b0, Hn, v, v0, n, Qr, Qr1, Qrd, Qrd1};
    return true;
}

template <class N>
FORMULA bool compute_channel(ChannelDataOf<N>& data, ChannelResultOf<N>& result) {
    NoTrace none;
    return formulas::compute_channel(data, result, none);
}

#undef FORMULA

}  // namespace formulas

// The functions of channel/channel.h: each its formula above, inlined.
template <class N>
void set_channel_defaults(ChannelDataOf<N>& data) {
    formulas::set_channel_defaults(data);
}

template <class N>
void compute_coefficients(const ChannelDataOf<N>& data, ChannelCoefficientsOf<N>& k) {
    formulas::compute_coefficients(data, k);
}

template <class N>
void width_equation(const WidthCoefficientsOf<N>& c, std::type_identity_t<N> x, N& f, N& fprime) {
    formulas::width_equation(c, x, f, fprime);
}

template <class N>
N newton_step(const WidthCoefficientsOf<N>& c, std::type_identity_t<N> x) {
    return formulas::newton_step(c, x);
}

template <class N>
bool compute_channel(ChannelDataOf<N>& data, ChannelResultOf<N>& result) {
    return formulas::compute_channel(data, result);
}

}  // namespace channel_computation
