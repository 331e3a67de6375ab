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
#pragma once

#include <cstdint>

#include "runtime/real.h"

// The program's one input record.  Every field starts at zero; the program
// sets the step counts at start-up (set_bend_defaults) and sk at option d.
struct BendData {
    Real rm;               // minimum radius of the bend, m
    Real l;                // length of the bend, m
    std::uint8_t a = 0;    // angle steps in the first zone
    std::uint8_t b = 0;    // angle steps in the second zone
    std::uint8_t c = 0;    // angle steps in the third zone
    std::int16_t sk = 0;   // denominator of the drawing scale 1:sk
};

// The start-up step counts a = b = c = 3.  Nothing else changes.
void set_bend_defaults(BendData& data);

// A step count as typed: the 8-bit field keeps the low 8 bits of the integer.
inline std::uint8_t step_count_from_typed(std::int32_t typed) {
    return static_cast<std::uint8_t>(static_cast<std::uint32_t>(typed));
}

// The stepping state: one for the whole run, all zero at start.
struct BendState {
    Real fm;    // maximum deflection angle, degrees
    Real sm;    // quarter of the bend length, m
    Real fi;    // angle reached at the end of the last part, degrees
    Real fi0;   // angle from which the next part counts its step, degrees
    Real th;    // direction angle at the end of the last part, radians
    Real Xc;    // centre of curvature after the last sub-step, m
    Real Yc;
    Real Ri;    // radius of curvature after the last sub-step, m
    Real Si;    // distance along the curve from the apex, m
    Real dfi1;  // angle step of the first zone, degrees
    Real dfi2;  // angle step of the second zone, degrees
    Real dfi3;  // angle step of the third zone, degrees
    Real eps;   // closing tolerance of the last-part test, degrees
    bool last_part = false;  // the part computed last closed the layout
};

// The values at the end of one part.
struct PartResult {
    Real fim;  // angle reached, degrees
    Real R;    // radius of curvature, m
    Real S;    // distance along the curve from the apex, m
    Real X;    // curve point, m
    Real Y;
    Real XS;   // the curve point on the drawing, cm
    Real YS;
    Real XO;   // the offset point (0.5 rm nearer the centre) on the drawing, cm
    Real YO;
    bool past_zone1 = false;  // the next part no longer takes the first-zone step
};

// Derives fm and sm from rm and l and puts the stepping back to the apex.
// rm = 0 stops the program (division by zero).
void reset_bend_state(const BendData& data, BendState& state);

// Chooses the step counts from fm (above 7.5 degrees they are set
// automatically; otherwise a, b, c stay), then the zone steps and the
// closing tolerance.  A count of 0 stops the program (division by zero).
void choose_step_counts(BendData& data, BendState& state);

// Advances the layout by one part and yields its values; sets last_part on
// the part that closes the layout.
PartResult next_part(const BendData& data, BendState& state);
