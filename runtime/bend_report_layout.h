// The report lines of `bend`, all plain ASCII.
//
// Option d writes three sections: an empty line with rm and l; the scale;
// sm and fm.  Option o writes one section per part: an empty line, the four
// lines of the end point, and the offset point XO, YO for the parts past
// the first zone.
#pragma once

#include "runtime/report_layout.h"

inline constexpr LayoutLine BEND_RM = layout_line("promien minimalny rm=  ", fixed_field(8, 3), " m");
inline constexpr LayoutLine BEND_L = layout_line("dlugosc zakola     l=  ", fixed_field(8, 3), " m");
inline constexpr LayoutLine BEND_SCALE = layout_line("skala   1:sk     = 1 :   ", integer_field(0));
// sm, fm
inline constexpr LayoutLine BEND_SM_FM =
    layout_line("sm=  ", fixed_field(7, 3), " m   fm=  ", fixed_field(6, 3), " stopni");

inline constexpr LayoutLine PART_FIM = layout_line("kat fim= ", fixed_field(5, 3), " stopnia");
// R, S
inline constexpr LayoutLine PART_R_S =
    layout_line("R= ", fixed_field(5, 1), " m   S= ", fixed_field(4, 1), " m");
// X, Y
inline constexpr LayoutLine PART_X_Y =
    layout_line("   X= ", fixed_field(5, 1), " m  Y= ", fixed_field(4, 1), " m");
// XS, YS
inline constexpr LayoutLine PART_XS_YS =
    layout_line("XS= ", fixed_field(6, 2), " cm      YS= ", fixed_field(6, 2), " cm");
// XO, YO: only for the parts past the first zone
inline constexpr LayoutLine PART_XO_YO =
    layout_line("XO= ", fixed_field(6, 2), " cm      YO= ", fixed_field(6, 2), " cm");
