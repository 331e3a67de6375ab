// The formulas of channel/compute.h on plain doubles (runtime/plain_real.h):
// powers as exp(a * ln x) and the same elementary functions as the checked
// arithmetic.
#include "bench/plain_channel.h"

#include "channel/compute.h"

namespace channel_computation {

template void set_channel_defaults<double>(PlainChannelData& data);
template void compute_coefficients<double>(const PlainChannelData& data,
                                           PlainChannelCoefficients& k);
template void width_equation<double>(const PlainWidthCoefficients& c, double x, double& f,
                                     double& fprime);
template double newton_step<double>(const PlainWidthCoefficients& c, double x);
template bool compute_channel<double>(PlainChannelData& data, PlainChannelResult& result);

}  // namespace channel_computation
