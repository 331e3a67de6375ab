// The regime computation of channel on plain doubles, without any range
// check: the baseline beside which the checked computation is measured.  It
// is the program's own source (channel/compute.h) on double, defined in
// bench/plain_channel.cpp, so that on data that meet no failure both give the
// same results to the last bit.  The functions are those of channel/channel.h,
// called with these records (instantiated for double there).
#pragma once

#include "channel/channel.h"

using PlainChannelData = ChannelDataOf<double>;
using PlainChannelResult = ChannelResultOf<double>;
using PlainWidthCoefficients = WidthCoefficientsOf<double>;
using PlainChannelCoefficients = ChannelCoefficientsOf<double>;
