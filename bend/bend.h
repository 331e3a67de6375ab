// The cosine bend program: its input record, its stepping state, the values
// of one part, and the stepping along the bend by the automatic method.
//
// The bend follows the cosine (sine-generated) curve: the direction angle
// grows from 0 at the apex, where the radius is the minimum rm, to the
// maximum deflection angle fm at the end of the quarter length sm = l / 4,
// where the curvature vanishes.  The angle is advanced part by part in three
// zones of decreasing step (up to 0.7, 0.95 and 0.99995 of fm), every part in
// 100 sub-steps that carry the curve point along the arc of the current
// radius while the centre of curvature travels.
//
// Bookkeeping angles (fm, fi, fi0, the steps, eps, fim) are in degrees,
// direction angles (th) in radians, lengths in metres, drawing coordinates in
// centimetres at the scale 1:sk.
//
// The stepping is written once over its number type N: the program's is the
// checked Real (runtime/real.h); the plain twin on double (the same formulas
// without range checks, runtime/plain_real.h) is the baseline the benchmarks
// measure it against.  The records below are templates over N, and the names
// the program uses (BendData, BendState, PartResult) are their Real
// instances.  The formulas are in bend/stepping.h; bend/stepping.cpp
// instantiates the functions of them for Real, bench/plain_bend.cpp for
// double.
#pragma once

#include <cstdint>

#include "runtime/real.h"

// The drawing coordinates are in centimetres at the scale 1:BEND_SCALE_SK,
// which option d sets.
inline constexpr std::int16_t BEND_SCALE_SK = 2000;

// The program's one input record.  Every field starts at zero; the program
// sets the step counts at start-up (set_bend_defaults) and sk at option d.
template <class N>
struct BendDataOf {
    N rm{};               // minimum radius of the bend, m
    N l{};                // length of the bend, m
    std::uint8_t a = 0;   // angle steps in the first zone
    std::uint8_t b = 0;   // angle steps in the second zone
    std::uint8_t c = 0;   // angle steps in the third zone
    std::int16_t sk = 0;  // denominator of the drawing scale 1:sk
};

// The step counts as typed (the 8-bit fields keep the low 8 bits of the
// integer) are in the table of values, bend/inputs.h.

// The stepping state: one for the whole run, all zero at start.
template <class N>
struct BendStateOf {
    N fm{};   // maximum deflection angle, degrees
    N sm{};   // quarter of the bend length, m
    N fi{};   // angle reached at the end of the last part, degrees
    N fi0{};  // angle from which the next part counts its step, degrees
    N th{};   // direction angle at the end of the last part, radians
    N Xc{};   // centre of curvature after the last sub-step, m
    N Yc{};
    N Ri{};                  // radius of curvature after the last sub-step, m
    N Si{};                  // distance along the curve from the apex, m
    N dfi1{};                // angle step of the first zone, degrees
    N dfi2{};                // angle step of the second zone, degrees
    N dfi3{};                // angle step of the third zone, degrees
    N eps{};                 // closing tolerance of the last-part test, degrees
    bool last_part = false;  // the part computed last closed the layout
};

// The values at the end of one part.
template <class N>
struct PartResultOf {
    N fim{};  // angle reached, degrees
    N R{};    // radius of curvature, m
    N S{};    // distance along the curve from the apex, m
    N X{};    // curve point, m
    N Y{};
    N XS{};  // the curve point on the drawing, cm
    N YS{};
    N XO{};  // the offset point (0.5 rm nearer the centre) on the drawing, cm
    N YO{};
    bool past_zone1 = false;  // the next part no longer takes the first-zone step
};

// The program's records.
using BendData = BendDataOf<Real>;
using BendState = BendStateOf<Real>;
using PartResult = PartResultOf<Real>;

// The functions, templates over the number type deduced from the records,
// declared once here, defined in bend/stepping.h and instantiated for Real
// (bend/stepping.cpp) and for double (bench/plain_bend.cpp).
namespace bend_stepping {

// The start-up step counts a = b = c = 3.  Nothing else changes.
template <class N>
void set_bend_defaults(BendDataOf<N>& data);

// Derives fm and sm from rm and l and puts the stepping back to the apex.
// rm = 0 stops the program (division by zero).
template <class N>
void reset_bend_state(const BendDataOf<N>& data, BendStateOf<N>& state);

// Chooses the step counts from fm (above 7.5 degrees they are set
// automatically; otherwise a, b, c stay), then the zone steps and the
// closing tolerance.  A count of 0 stops the program (division by zero).
template <class N>
void choose_step_counts(BendDataOf<N>& data, BendStateOf<N>& state);

// Advances the layout by one part and yields its values; sets last_part on
// the part that closes the layout.
template <class N>
PartResultOf<N> next_part(const BendDataOf<N>& data, BendStateOf<N>& state);

}  // namespace bend_stepping

using bend_stepping::choose_step_counts;
using bend_stepping::next_part;
using bend_stepping::reset_bend_state;
using bend_stepping::set_bend_defaults;
