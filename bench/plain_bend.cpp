// SPDX-License-Identifier: MIT
// The formulas of bend/stepping.h on plain doubles (runtime/plain_real.h),
// with the same elementary functions as the checked arithmetic.
#include "bench/plain_bend.h"

#include "bend/stepping.h"

namespace bend_stepping {

template <>
void set_bend_defaults<double>(PlainBendData& data) {
    formulas::set_bend_defaults(data);
}

template <>
void reset_bend_state<double>(const PlainBendData& data, PlainBendState& state) {
    formulas::reset_bend_state(data, state);
}

template <>
void choose_step_counts<double>(PlainBendData& data, PlainBendState& state) {
    formulas::choose_step_counts(data, state);
}

template <>
PlainPartResult next_part<double>(const PlainBendData& data, PlainBendState& state) {
    return formulas::next_part(data, state);
}

}  // namespace bend_stepping
