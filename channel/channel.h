// The channel cross-section program: its input record, its result record and
// the regime computation that designs the regulated channel.
//
// The design holds the parameter Akl constant: with the sediment diameter
// after regulation d = ALFAd * d1 the product B^2 * H equals Q * Sa.  The
// width B then follows from the balance of the sediment discharges (after
// regulation equal to ALFAr times the discharge before), squared and
// multiplied out into a power equation in the width, solved by Newton steps.
//
// The computation is written once over its number type N: the program's is
// the checked Real (runtime/real.h); the plain twin on double (the same
// formulas without range checks, runtime/plain_real.h) is the baseline the
// benchmarks measure it against.  The records below are templates over N,
// and the names the program uses (ChannelData, ChannelResult, ...) are their
// Real instances.  The formulas are in channel/compute.h; channel/compute.cpp
// instantiates the functions of them for Real, bench/plain_channel.cpp for
// double.
#pragma once

#include <cstdint>
#include <type_traits>

#include "runtime/real.h"

// The student's name heads the data section: at most this many characters
// of what is typed.
inline constexpr int STUDENT_NAME_MAX = 15;

// The program's one input record.  Every field starts at zero; the program
// sets the three defaults itself (set_channel_defaults).
template <class N>
struct ChannelDataOf {
    N Q{};                // flow, m3/s
    N I{};                // water-surface slope, plain ratio (typed in per mille)
    N v1{};               // mean velocity before regulation, m/s
    N b01{};              // bottom width before regulation, m
    N H1{};               // depth before regulation, m
    N m{};                // bank slope 1:m
    N d1{};               // sediment diameter before regulation, m (typed in mm)
    N Akl{};              // parameter Akl
    N ALFAr{};            // reduction coefficient of the sediment discharge
    N ALFAd{};            // reduction coefficient of the sediment diameter
    std::int16_t m1 = 0;  // number of streams in the channel
    N p{};                // porosity index
    N Bp{};               // assumed width: start of the width iteration, m
};

// The values as typed and as the record keeps them (the slope typed in per
// mille, the sediment diameter in millimetres, the 16-bit stream count the
// low 16 bits of the integer typed) are in the table of values,
// channel/inputs.h.

// The regulated channel, all eleven fields written together.
template <class N>
struct ChannelResultOf {
    N B{};     // width after regulation, m
    N H{};     // depth after regulation, m
    N b0{};    // bottom width after regulation, m
    N Hn{};    // filling depth after regulation, m
    N v{};     // mean velocity after regulation, m/s
    N v0{};    // critical velocity after regulation, m/s
    N n{};     // roughness coefficient
    N Qr{};    // sediment discharge after regulation, kg/s (0 when v0 > v)
    N Qr1{};   // sediment discharge before regulation, kg/s
    N Qrd{};   // sediment volume per day after regulation, m3
    N Qrd1{};  // sediment volume per day before regulation, m3
};

// The coefficients of the width equation
//   f(x) = c1 x^13 - c2 x^(35/3) + c3 x^(31/3) - c4 x^10
//          + c5 x^(26/3) - c6 x^(22/3) - c7 = 0.
template <class N>
struct WidthCoefficientsOf {
    N c1{}, c2{}, c3{}, c4{}, c5{}, c6{}, c7{};
};

// The intermediates of one computation, formed from the data before the
// width iteration.
template <class N>
struct ChannelCoefficientsOf {
    N d{};    // sediment diameter after regulation, m
    N Km1{};  // stream-count factor
    N v01{};  // critical velocity before regulation, m/s
    N kn{};   // roughness factor: n = kn * B * H^(5/3)
    N u0{};   // critical-velocity factor after regulation: v0 = u0 * H^(1/6)
    N Gr{};   // transport target for b0 * v^3 * (v - v0) / H^(3/4)
    N Sa{};   // Akl scale
    N B2H{};  // the value of B^2 * H
    N m2{};   // square of m
    WidthCoefficientsOf<N> c;
};

// The program's records.
using ChannelData = ChannelDataOf<Real>;
using ChannelResult = ChannelResultOf<Real>;
using WidthCoefficients = WidthCoefficientsOf<Real>;
using ChannelCoefficients = ChannelCoefficientsOf<Real>;

// The most Newton steps one computation takes.  On some data the steps
// alternate between two widths for ever; a run that reaches this bound has no
// result.
inline constexpr int MAX_NEWTON_STEPS = 1000;

// The functions, templates over the number type deduced from the records,
// declared once here, defined in channel/compute.h and instantiated for Real
// (channel/compute.cpp) and for double (bench/plain_channel.cpp); the width
// passed to width_equation and newton_step takes the records' type (a
// literal such as 60.0 becomes a Real for Real coefficients).
namespace channel_computation {

// The built-in defaults: m1 = 1, p = 0.033, Bp = 60.  Nothing else changes.
template <class N>
void set_channel_defaults(ChannelDataOf<N>& data);

// Forms the intermediates and the coefficients of the width equation from
// the data.  Arithmetic failures stop the program (fatal_stop).
template <class N>
void compute_coefficients(const ChannelDataOf<N>& data, ChannelCoefficientsOf<N>& k);

// The width equation and its derivative at the width x, in expanded form.
template <class N>
void width_equation(const WidthCoefficientsOf<N>& c, std::type_identity_t<N> x, N& f, N& fprime);

// One Newton step on the width equation: x - f(x) / f'(x).
template <class N>
N newton_step(const WidthCoefficientsOf<N>& c, std::type_identity_t<N> x);

// Designs the regulated channel.  Returns true and overwrites every field of
// result when a result exists: v1 above the critical velocity before
// regulation and the width iteration ending within MAX_NEWTON_STEPS.  Returns
// false otherwise, with result untouched.  Writes data.Bp: after a result it
// holds the width from which the last Newton step started; a run without
// result leaves it as it was.  Arithmetic failures stop the program
// (fatal_stop, codes 200, 205, 207).
template <class N>
bool compute_channel(ChannelDataOf<N>& data, ChannelResultOf<N>& result);

}  // namespace channel_computation

using channel_computation::compute_channel;
using channel_computation::compute_coefficients;
using channel_computation::newton_step;
using channel_computation::set_channel_defaults;
using channel_computation::width_equation;
