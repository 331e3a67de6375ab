// The regime computation of the regulated channel.
//
// Every quantity goes through the checked real arithmetic, and every formula
// is evaluated in the order written: the factors that a formula forms first
// are named locals computed before the chain, which then runs left to right.
// That order decides which failure stops the program first.
#include "channel/channel.h"

namespace {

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

constexpr double PI_5 = 3.14159;                 // pi to five decimals
constexpr double DAY_PER_DENSITY = 32.6037735849;  // s per day / grain density
constexpr double TOLERANCE = 0.01;               // relative change of the width

// Critical velocity at which sediment of diameter dd starts to move at depth
// h: (h^(1/6) * 4.4) * dd^(1/3), with dd^(1/3) formed first.  Inlined into
// each use, so that each use is its own failing place.
[[gnu::always_inline]] inline Real critical_velocity(Real h, Real dd) {
    Real d13 = pow(dd, ONE_THIRD);
    Real h16 = pow(h, ONE_SIXTH);
    return h16 * 4.4 * d13;
}

// Sediment discharge b * 0.95 * sqrt(dd) * (u/uc)^3 * (u - uc) * (dd/h)^(1/4),
// its factors formed first in the order (dd/h)^(1/4), u - uc, (u/uc)^3,
// sqrt(dd).  Inlined into each use like critical_velocity.
[[gnu::always_inline]] inline Real sediment_discharge(Real b, Real dd, Real u, Real uc,
                                                      Real h) {
    Real depth_term = pow(dd / h, ONE_QUARTER);
    Real excess = u - uc;
    Real ratio3 = pow(u / uc, 3.0);
    Real root_d = sqrt(dd);
    return b * 0.95 * root_d * ratio3 * excess * depth_term;
}

}  // namespace

void set_channel_defaults(ChannelData& data) {
    data.m1 = 1;
    data.p = 0.033;
    data.Bp = 60.0;
}

void compute_coefficients(const ChannelData& data, ChannelCoefficients& k) {
    const Real m1 = Real(static_cast<double>(data.m1));

    // Diameter after regulation and stream-count factor.
    k.d = data.ALFAd * data.d1;
    k.Km1 = Real(35.66916) / m1 / m1 / PI_5 / PI_5;

    // Critical velocity before regulation, roughness factor,
    // critical-velocity factor after regulation.
    k.v01 = critical_velocity(data.H1, data.d1);
    k.kn = sqrt(data.I) / data.Q;
    k.u0 = pow(data.ALFAd * data.d1, ONE_THIRD) * 4.4;

    // Transport target.
    {
        Real depth_term = pow(data.H1 * data.ALFAd, ONE_QUARTER);
        Real excess = data.v1 - k.v01;
        Real ratio3 = pow(data.v1 / k.v01, 3.0);
        Real root_alfad = sqrt(data.ALFAd);
        k.Gr = data.ALFAr / root_alfad * data.b01 * ratio3 * excess / depth_term * k.u0 *
               k.u0 * k.u0;
    }

    // Akl scale, B^2 * H, square of the bank slope.
    k.Sa = sqrt(data.ALFAd * data.d1 * data.Akl / k.Km1) / data.I;
    k.B2H = data.Q * k.Sa;
    k.m2 = data.m * data.m;

    // Coefficients of the width equation.
    WidthCoefficients& c = k.c;
    c.c1 = Real(0.25) / k.m2 / k.Sa / k.Sa;
    c.c2 = pow(k.B2H, ONE_SIXTH) * k.u0 / 2.0 / k.m2 / k.Sa;
    {
        Real b13 = pow(k.B2H, ONE_THIRD);
        Real u0u0 = k.u0 * k.u0;
        c.c3 = u0u0 * b13 / 4.0 / k.m2;
    }
    c.c4 = k.B2H / data.m / k.Sa / k.Sa;
    {
        Real b76 = pow(k.B2H, SEVEN_SIXTHS);
        Real two_u0 = Real(2.0) * k.u0;
        c.c5 = two_u0 * b76 / data.m / k.Sa;
    }
    {
        Real b43 = pow(k.B2H, FOUR_THIRDS);
        Real u0u0 = k.u0 * k.u0;
        c.c6 = u0u0 * b43 / data.m;
    }
    {
        Real root = pow(k.B2H, THREE_QUARTERS) * k.Gr * k.Sa * k.Sa * k.Sa / 2.0 / data.m;
        c.c7 = root * root;
    }
}

void width_equation(const WidthCoefficients& c, Real x, Real& f, Real& fprime) {
    // f: the powers from term 6 back to term 1, each times its coefficient.
    Real t6 = pow(x, E6) * c.c6;
    Real t5 = pow(x, E5) * c.c5;
    Real t4 = pow(x, E4) * c.c4;
    Real t3 = pow(x, E3) * c.c3;
    Real t2 = pow(x, E2) * c.c2;
    Real t1 = pow(x, E1) * c.c1;
    f = t1 - t2 + t3 - t4 + t5 - t6 - c.c7;

    // f': likewise, each term (factor * coefficient) * power.
    Real p6 = pow(x, D6);
    Real s6 = Real(E6) * c.c6 * p6;
    Real p5 = pow(x, D5);
    Real s5 = Real(E5) * c.c5 * p5;
    Real p4 = pow(x, D4);
    Real s4 = Real(E4) * c.c4 * p4;
    Real p3 = pow(x, D3);
    Real s3 = Real(E3) * c.c3 * p3;
    Real p2 = pow(x, D2);
    Real s2 = Real(E2) * c.c2 * p2;
    Real p1 = pow(x, D1);
    Real s1 = Real(E1) * c.c1 * p1;
    fprime = s1 - s2 + s3 - s4 + s5 - s6;
}

Real newton_step(const WidthCoefficients& c, Real x) {
    Real f, fprime;
    width_equation(c, x, f, fprime);
    Real correction = f / fprime;
    return x - correction;
}

bool compute_channel(ChannelData& data, ChannelResult& result) {
    ChannelCoefficients k;
    compute_coefficients(data, k);

    // A result exists only above the critical velocity before regulation.
    if (!(data.v1 > k.v01))
        return false;

    // Width iteration from the assumed width; each width that fails the
    // test becomes Bp before the next step.
    const Real Bp_before = data.Bp;
    Real Bnew = newton_step(k.c, data.Bp);
    for (int steps = 1;; ++steps) {
        Real change = abs(Bnew - data.Bp);
        Real relative = change / abs(Bnew);
        if (!(relative > TOLERANCE))
            break;
        if (steps == MAX_NEWTON_STEPS) {
            data.Bp = Bp_before;
            return false;
        }
        data.Bp = Bnew;
        Bnew = newton_step(k.c, data.Bp);
    }
    const Real B = Bnew;

    // The cross-section after regulation.
    const Real H = k.B2H / B / B;
    Real b0;
    {
        Real hb = H * B / data.m;
        Real two_m = Real(2.0) * data.m;
        Real half_width = B / 2.0 / data.m;
        b0 = two_m * sqrt(half_width * half_width - hb);
    }
    const Real v = data.Q / B / H;
    Real n;
    {
        Real h53 = pow(H, FIVE_THIRDS);
        Real knB = k.kn * B;
        n = knB * h53;
    }
    const Real Hn = (B - b0) / 2.0 / data.m;
    const Real v0 = critical_velocity(H, k.d);

    // Sediment discharges after and before regulation.  The squared
    // balance also has roots where v < v0; there the discharge after
    // regulation is none.
    Real Qr = sediment_discharge(b0, k.d, v, v0, H);
    const Real Qr1 = sediment_discharge(data.b01, data.d1, data.v1, k.v01, data.H1);
    if (v0 > v)
        Qr = 0.0;

    // Deposit volumes per day.
    Real Qrd;
    {
        Real grains = Real(DAY_PER_DENSITY) * Qr;
        Real solid = Real(1.0) - data.p;
        Qrd = grains / solid;
    }
    Real Qrd1;
    {
        Real grains = Real(DAY_PER_DENSITY) * Qr1;
        Real solid = Real(1.0) - data.p;
        Qrd1 = grains / solid;
    }

    result = ChannelResult{B, H, b0, Hn, v, v0, n, Qr, Qr1, Qrd, Qrd1};
    return true;
}
