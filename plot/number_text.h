// The numbers written on a drawing and in the notes about a report.
#pragma once

#include <string>

// A value with a fixed number of decimals, for the texts on a drawing.
// Locale independent (runtime/decimal_text.h); rounds to nearest, a tie to
// even.  -0.00 keeps its sign, as the programs print it.
std::string fixed_text(double value, int decimals);

// A value as short as it reads back exactly, for the notes that name a
// value: 9999999, 1e+18.
std::string short_text(double value);
