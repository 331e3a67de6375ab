// The program's regime computation: the functions of channel/channel.h, the
// formulas of channel/compute.h on the checked real arithmetic, instantiated
// here for Real.  Each is a function of its own with its formula inlined, so
// that every failing operation is a place of its own in the program's code.
#include "channel/compute.h"

namespace channel_computation {

template void set_channel_defaults<Real>(ChannelData& data);
template void compute_coefficients<Real>(const ChannelData& data, ChannelCoefficients& k);
template void width_equation<Real>(const WidthCoefficients& c, Real x, Real& f, Real& fprime);
template Real newton_step<Real>(const WidthCoefficients& c, Real x);
template bool compute_channel<Real>(ChannelData& data, ChannelResult& result);

}  // namespace channel_computation
