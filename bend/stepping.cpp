// The program's stepping along the bend: the functions of bend/bend.h, the
// formulas of bend/stepping.h on the checked real arithmetic, instantiated
// here for Real.  Each is a function of its own with its formula inlined,
// like those of channel/compute.cpp, so that every failing operation is a
// place of its own in the program's code.
#include "bend/stepping.h"

namespace bend_stepping {

template void set_bend_defaults<Real>(BendData& data);
template void reset_bend_state<Real>(const BendData& data, BendState& state);
template void choose_step_counts<Real>(BendData& data, BendState& state);
template PartResult next_part<Real>(const BendData& data, BendState& state);

}  // namespace bend_stepping
