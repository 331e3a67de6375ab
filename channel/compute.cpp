// SPDX-License-Identifier: MIT
// The program's regime computation: the formulas of channel/compute.h on the
// checked real arithmetic.  Each function is a specialization, an ordinary
// function of this file with its formula inlined, so that every failing
// operation is a place of its own in the program's code.  (An instance of
// the template would be a shared, mergeable copy, which GCC does not split
// into a hot part and the cold part of the failure paths.)
#include "channel/compute.h"

namespace channel_computation {

template <>
void set_channel_defaults<Real>(ChannelData& data) {
    formulas::set_channel_defaults(data);
}

template <>
void compute_coefficients<Real>(const ChannelData& data, ChannelCoefficients& k) {
    formulas::compute_coefficients(data, k);
}

template <>
void width_equation<Real>(const WidthCoefficients& c, Real x, Real& f, Real& fprime) {
    formulas::width_equation(c, x, f, fprime);
}

template <>
Real newton_step<Real>(const WidthCoefficients& c, Real x) {
    return formulas::newton_step(c, x);
}

template <>
bool compute_channel<Real>(ChannelData& data, ChannelResult& result) {
    return formulas::compute_channel(data, result);
}

}  // namespace channel_computation
