// SPDX-License-Identifier: MIT
// The program's stepping along the bend: the formulas of bend/stepping.h on
// the checked real arithmetic.  Each function is a specialization, an
// ordinary function of this file with its formula inlined, like those of
// channel/compute.cpp, so that every failing operation is a place of its own
// in the program's code.
#include "bend/stepping.h"

namespace bend_stepping {

template <>
void set_bend_defaults<Real>(BendData& data) {
    formulas::set_bend_defaults(data);
}

template <>
void reset_bend_state<Real>(const BendData& data, BendState& state) {
    formulas::reset_bend_state(data, state);
}

template <>
void choose_step_counts<Real>(BendData& data, BendState& state) {
    formulas::choose_step_counts(data, state);
}

template <>
PartResult next_part<Real>(const BendData& data, BendState& state) {
    return formulas::next_part(data, state);
}

}  // namespace bend_stepping
