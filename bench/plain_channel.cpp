// The formulas of channel/compute.cpp on plain doubles: powers as
// exp(a * ln x), the same named factors formed first, the same chains left to
// right, the same bound on the Newton steps, the same elementary functions
// (runtime/libm.h) as the checked arithmetic.
#include "bench/plain_channel.h"

#include <cmath>

#include "channel/channel.h"
#include "runtime/libm.h"

namespace {

constexpr double ONE_SIXTH = 1.0 / 6;
constexpr double ONE_THIRD = 1.0 / 3;
constexpr double SEVEN_SIXTHS = 7.0 / 6;
constexpr double FOUR_THIRDS = 4.0 / 3;
constexpr double FIVE_THIRDS = 5.0 / 3;
constexpr double ONE_QUARTER = 0.25;
constexpr double THREE_QUARTERS = 0.75;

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

constexpr double PI_5 = 3.14159;
constexpr double DAY_PER_DENSITY = 32.6037735849;
constexpr double TOLERANCE = 0.01;

inline double power(double x, double a) { return kt_exp(a * kt_log(x)); }

inline double critical_velocity(double h, double dd) {
    double d13 = power(dd, ONE_THIRD);
    double h16 = power(h, ONE_SIXTH);
    return h16 * 4.4 * d13;
}

inline double sediment_discharge(double b, double dd, double u, double uc, double h) {
    double depth_term = power(dd / h, ONE_QUARTER);
    double excess = u - uc;
    double ratio3 = power(u / uc, 3.0);
    double root_d = std::sqrt(dd);
    return b * 0.95 * root_d * ratio3 * excess * depth_term;
}

}  // namespace

void plain_compute_coefficients(const PlainChannelData& data, PlainChannelCoefficients& k) {
    const double m1 = static_cast<double>(data.m1);

    k.d = data.ALFAd * data.d1;
    k.Km1 = 35.66916 / m1 / m1 / PI_5 / PI_5;

    k.v01 = critical_velocity(data.H1, data.d1);
    k.kn = std::sqrt(data.I) / data.Q;
    k.u0 = power(data.ALFAd * data.d1, ONE_THIRD) * 4.4;

    {
        double depth_term = power(data.H1 * data.ALFAd, ONE_QUARTER);
        double excess = data.v1 - k.v01;
        double ratio3 = power(data.v1 / k.v01, 3.0);
        double root_alfad = std::sqrt(data.ALFAd);
        k.Gr = data.ALFAr / root_alfad * data.b01 * ratio3 * excess / depth_term * k.u0 * k.u0 * k.u0;
    }

    k.Sa = std::sqrt(data.ALFAd * data.d1 * data.Akl / k.Km1) / data.I;
    k.B2H = data.Q * k.Sa;
    k.m2 = data.m * data.m;

    PlainWidthCoefficients& c = k.c;
    c.c1 = 0.25 / k.m2 / k.Sa / k.Sa;
    c.c2 = power(k.B2H, ONE_SIXTH) * k.u0 / 2.0 / k.m2 / k.Sa;
    {
        double b13 = power(k.B2H, ONE_THIRD);
        double u0u0 = k.u0 * k.u0;
        c.c3 = u0u0 * b13 / 4.0 / k.m2;
    }
    c.c4 = k.B2H / data.m / k.Sa / k.Sa;
    {
        double b76 = power(k.B2H, SEVEN_SIXTHS);
        double two_u0 = 2.0 * k.u0;
        c.c5 = two_u0 * b76 / data.m / k.Sa;
    }
    {
        double b43 = power(k.B2H, FOUR_THIRDS);
        double u0u0 = k.u0 * k.u0;
        c.c6 = u0u0 * b43 / data.m;
    }
    {
        double root = power(k.B2H, THREE_QUARTERS) * k.Gr * k.Sa * k.Sa * k.Sa / 2.0 / data.m;
        c.c7 = root * root;
    }
}

double plain_newton_step(const PlainWidthCoefficients& c, double x) {
    double t6 = power(x, E6) * c.c6;
    double t5 = power(x, E5) * c.c5;
    double t4 = power(x, E4) * c.c4;
    double t3 = power(x, E3) * c.c3;
    double t2 = power(x, E2) * c.c2;
    double t1 = power(x, E1) * c.c1;
    double f = t1 - t2 + t3 - t4 + t5 - t6 - c.c7;

    double p6 = power(x, D6);
    double s6 = E6 * c.c6 * p6;
    double p5 = power(x, D5);
    double s5 = E5 * c.c5 * p5;
    double p4 = power(x, D4);
    double s4 = E4 * c.c4 * p4;
    double p3 = power(x, D3);
    double s3 = E3 * c.c3 * p3;
    double p2 = power(x, D2);
    double s2 = E2 * c.c2 * p2;
    double p1 = power(x, D1);
    double s1 = E1 * c.c1 * p1;
    double fprime = s1 - s2 + s3 - s4 + s5 - s6;

    double correction = f / fprime;
    return x - correction;
}

bool plain_compute_channel(PlainChannelData& data, PlainChannelResult& result) {
    PlainChannelCoefficients k;
    plain_compute_coefficients(data, k);

    if (!(data.v1 > k.v01))
        return false;

    const double Bp_before = data.Bp;
    double Bnew = plain_newton_step(k.c, data.Bp);
    for (int steps = 1;; ++steps) {
        double change = std::fabs(Bnew - data.Bp);
        double relative = change / std::fabs(Bnew);
        if (!(relative > TOLERANCE))
            break;
        if (steps == MAX_NEWTON_STEPS) {
            data.Bp = Bp_before;
            return false;
        }
        data.Bp = Bnew;
        Bnew = plain_newton_step(k.c, data.Bp);
    }
    const double B = Bnew;

    const double H = k.B2H / B / B;
    double b0;
    {
        double hb = H * B / data.m;
        double two_m = 2.0 * data.m;
        double half_width = B / 2.0 / data.m;
        b0 = two_m * std::sqrt(half_width * half_width - hb);
    }
    const double v = data.Q / B / H;
    double n;
    {
        double h53 = power(H, FIVE_THIRDS);
        double knB = k.kn * B;
        n = knB * h53;
    }
    const double Hn = (B - b0) / 2.0 / data.m;
    const double v0 = critical_velocity(H, k.d);

    double Qr = sediment_discharge(b0, k.d, v, v0, H);
    const double Qr1 = sediment_discharge(data.b01, data.d1, data.v1, k.v01, data.H1);
    if (v0 > v)
        Qr = 0.0;

    double Qrd;
    {
        double grains = DAY_PER_DENSITY * Qr;
        double solid = 1.0 - data.p;
        Qrd = grains / solid;
    }
    double Qrd1;
    {
        double grains = DAY_PER_DENSITY * Qr1;
        double solid = 1.0 - data.p;
        Qrd1 = grains / solid;
    }

    result = PlainChannelResult{B, H, b0, Hn, v, v0, n, Qr, Qr1, Qrd, Qrd1};
    return true;
}
