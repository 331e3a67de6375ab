// The report of `bend`, all plain ASCII: the layout of every line and the
// description of each section over the program's records (BendData,
// BendState, PartResult).
//
// Option d writes three sections: an empty line with rm and l; the scale;
// sm and fm.  Option o writes one section per part: an empty line, the four
// lines of the end point, and the offset point XO, YO for the parts past
// the first zone.
#pragma once

#include "report_format/layout.h"
#include "report_format/section.h"

// The layouts and the descriptions are tables, one line of the report to a
// line here, their texts as the report has them: kept out of clang-format.
// clang-format off
inline constexpr LayoutLine BEND_RM = layout_line("promien minimalny rm=  ", fixed_field(8, 3), " m");
inline constexpr LayoutLine BEND_L = layout_line("dlugosc zakola     l=  ", fixed_field(8, 3), " m");
inline constexpr LayoutLine BEND_SCALE = layout_line("skala   1:sk     = 1 :   ", integer_field(0));
// sm, fm
inline constexpr LayoutLine BEND_SM_FM =
    layout_line("sm=  ", fixed_field(7, 3), " m   fm=  ", fixed_field(6, 3), " stopni");

inline constexpr LayoutLine BEND_PART_FIM = layout_line("kat fim= ", fixed_field(5, 3), " stopnia");
// R, S
inline constexpr LayoutLine BEND_PART_R_S =
    layout_line("R= ", fixed_field(5, 1), " m   S= ", fixed_field(4, 1), " m");
// X, Y
inline constexpr LayoutLine BEND_PART_X_Y =
    layout_line("   X= ", fixed_field(5, 1), " m  Y= ", fixed_field(4, 1), " m");
// XS, YS
inline constexpr LayoutLine BEND_PART_XS_YS =
    layout_line("XS= ", fixed_field(6, 2), " cm      YS= ", fixed_field(6, 2), " cm");
// XO, YO: only for the parts past the first zone
inline constexpr LayoutLine BEND_PART_XO_YO =
    layout_line("XO= ", fixed_field(6, 2), " cm      YO= ", fixed_field(6, 2), " cm");

template <class Data>
inline constexpr auto BEND_DATA_SECTION = section<Data>(
    empty_line<Data>(), values_line<Data>(BEND_RM, &Data::rm), values_line<Data>(BEND_L, &Data::l));

template <class Data>
inline constexpr auto BEND_SCALE_SECTION = section<Data>(values_line<Data>(BEND_SCALE, &Data::sk));

template <class State>
inline constexpr auto BEND_SM_FM_SECTION =
    section<State>(values_line<State>(BEND_SM_FM, &State::sm, &State::fm));

// One part; past the first zone the offset point goes into the report too.
template <class Part>
inline constexpr auto BEND_PART_SECTION = section<Part>(
    empty_line<Part>(),
    values_line<Part>(BEND_PART_FIM, &Part::fim),
    values_line<Part>(BEND_PART_R_S, &Part::R, &Part::S),
    values_line<Part>(BEND_PART_X_Y, &Part::X, &Part::Y),
    values_line<Part>(BEND_PART_XS_YS, &Part::XS, &Part::YS),
    values_line_if<Part>(&Part::past_zone1, BEND_PART_XO_YO, &Part::XO, &Part::YO));
// clang-format on
