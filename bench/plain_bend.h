// SPDX-License-Identifier: MIT
// The bend stepping on plain doubles, without any range check: the baseline
// beside which the checked layout is measured.  It is the program's own
// source (bend/stepping.h) on double, defined in bench/plain_bend.cpp, so
// that both give the same parts to the last bit.  The functions are those of
// bend/bend.h, called with these records.
#pragma once

#include "bend/bend.h"

using PlainBendData = BendDataOf<double>;
using PlainBendState = BendStateOf<double>;
using PlainPartResult = PartResultOf<double>;

namespace bend_stepping {

template <>
void set_bend_defaults<double>(PlainBendData& data);
template <>
void reset_bend_state<double>(const PlainBendData& data, PlainBendState& state);
template <>
void choose_step_counts<double>(PlainBendData& data, PlainBendState& state);
template <>
PlainPartResult next_part<double>(const PlainBendData& data, PlainBendState& state);

}  // namespace bend_stepping
