// The channel cross-section program: its input record, its result record and
// the regime computation that designs the regulated channel.
//
// The design holds the parameter Akl constant: with the sediment diameter
// after regulation d = ALFAd * d1 the product B^2 * H equals Q * Sa.  The
// width B then follows from the balance of the sediment discharges (after
// regulation equal to ALFAr times the discharge before), squared and
// multiplied out into a power equation in the width, solved by Newton steps.
#pragma once

#include <cstdint>

#include "runtime/real.h"

// The program's one input record.  Every field starts at zero; the program
// sets the three defaults itself (set_channel_defaults).
struct ChannelData {
    Real Q;      // flow, m3/s
    Real I;      // water-surface slope, plain ratio (typed in per mille)
    Real v1;     // mean velocity before regulation, m/s
    Real b01;    // bottom width before regulation, m
    Real H1;     // depth before regulation, m
    Real m;      // bank slope 1:m
    Real d1;     // sediment diameter before regulation, m (typed in mm)
    Real Akl;    // parameter Akl
    Real ALFAr;  // reduction coefficient of the sediment discharge
    Real ALFAd;  // reduction coefficient of the sediment diameter
    std::int16_t m1 = 0;  // number of streams in the channel
    Real p;      // porosity index
    Real Bp;     // assumed width: start of the width iteration, m
};

// The built-in defaults: m1 = 1, p = 0.033, Bp = 60.  Nothing else changes.
void set_channel_defaults(ChannelData& data);

// The values as typed and as the record keeps them: the slope is typed in
// per mille, the sediment diameter in millimetres, and the 16-bit stream
// count keeps the low 16 bits of the integer typed.
[[gnu::always_inline]] inline Real slope_from_per_mille(Real typed) { return typed / 1000.0; }
[[gnu::always_inline]] inline Real diameter_from_mm(Real typed) { return typed / 1000.0; }
inline std::int16_t stream_count_from_typed(std::int32_t typed) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(typed));
}

// The regulated channel, all eleven fields written together.
struct ChannelResult {
    Real B;     // width after regulation, m
    Real H;     // depth after regulation, m
    Real b0;    // bottom width after regulation, m
    Real Hn;    // filling depth after regulation, m
    Real v;     // mean velocity after regulation, m/s
    Real v0;    // critical velocity after regulation, m/s
    Real n;     // roughness coefficient
    Real Qr;    // sediment discharge after regulation, kg/s (0 when v0 > v)
    Real Qr1;   // sediment discharge before regulation, kg/s
    Real Qrd;   // sediment volume per day after regulation, m3
    Real Qrd1;  // sediment volume per day before regulation, m3
};

// The coefficients of the width equation
//   f(x) = c1 x^13 - c2 x^(35/3) + c3 x^(31/3) - c4 x^10
//          + c5 x^(26/3) - c6 x^(22/3) - c7 = 0.
struct WidthCoefficients {
    Real c1, c2, c3, c4, c5, c6, c7;
};

// The intermediates of one computation, formed from the data before the
// width iteration.
struct ChannelCoefficients {
    Real d;    // sediment diameter after regulation, m
    Real Km1;  // stream-count factor
    Real v01;  // critical velocity before regulation, m/s
    Real kn;   // roughness factor: n = kn * B * H^(5/3)
    Real u0;   // critical-velocity factor after regulation: v0 = u0 * H^(1/6)
    Real Gr;   // transport target for b0 * v^3 * (v - v0) / H^(3/4)
    Real Sa;   // Akl scale
    Real B2H;  // the value of B^2 * H
    Real m2;   // square of m
    WidthCoefficients c;
};

// The most Newton steps one computation takes.  On some data the steps
// alternate between two widths for ever; a run that reaches this bound has no
// result.
inline constexpr int MAX_NEWTON_STEPS = 1000;

// Forms the intermediates and the coefficients of the width equation from
// the data.  Arithmetic failures stop the program (fatal_stop).
void compute_coefficients(const ChannelData& data, ChannelCoefficients& k);

// The width equation and its derivative at the width x, in expanded form.
void width_equation(const WidthCoefficients& c, Real x, Real& f, Real& fprime);

// One Newton step on the width equation: x - f(x) / f'(x).
Real newton_step(const WidthCoefficients& c, Real x);

// Designs the regulated channel.  Returns true and overwrites every field of
// result when a result exists: v1 above the critical velocity before
// regulation and the width iteration ending within MAX_NEWTON_STEPS.  Returns
// false otherwise, with result untouched.  Writes data.Bp: after a result it
// holds the width from which the last Newton step started; a run without
// result leaves it as it was.  Arithmetic failures stop the program
// (fatal_stop, codes 200, 205, 207).
bool compute_channel(ChannelData& data, ChannelResult& result);
