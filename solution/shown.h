// The numbers of the worked solution as text: a value the report prints,
// with the report's decimals by the programs' own fixed-point rule, and any
// other value to six significant digits (a power of ten beside it when it
// is very large or very small).
#pragma once

#include <string>

#include "report_format/layout.h"

// The value as the report's field prints it (blanks of the field dropped).
std::string printed_text(double value, const LayoutField& field);

// Six significant digits: "0.00180000", "3.86170", "1.23457·10¹²".
std::string shown_text(double value);

// A whole number.
std::string whole_text(long value);
