// The formulas of bend/stepping.h on plain doubles (runtime/plain_real.h),
// with the same elementary functions as the checked arithmetic.
#include "bench/plain_bend.h"

#include "bend/stepping.h"

namespace bend_stepping {

template void set_bend_defaults<double>(PlainBendData& data);
template void reset_bend_state<double>(const PlainBendData& data, PlainBendState& state);
template void choose_step_counts<double>(PlainBendData& data, PlainBendState& state);
template PlainPartResult next_part<double>(const PlainBendData& data, PlainBendState& state);

}  // namespace bend_stepping
