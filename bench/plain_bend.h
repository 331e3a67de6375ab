// The bend stepping on plain doubles, without any range check: the baseline
// beside which the checked layout is measured.  It is the program's own
// source (bend/stepping.h) on double, defined in bench/plain_bend.cpp, so
// that both give the same parts to the last bit.  The functions are those of
// bend/bend.h, called with these records (instantiated for double there).
#pragma once

#include "bend/bend.h"

using PlainBendData = BendDataOf<double>;
using PlainBendState = BendStateOf<double>;
using PlainPartResult = PartResultOf<double>;
