// Number conversion once more without the range checks of the Real type: the
// baseline beside which format_fixed and parse_real are measured.  The
// conversions are those of runtime/number_format.cpp and
// runtime/number_parse.cpp step for step; only the tests against REAL_MAX and
// REAL_MIN are left out.
#pragma once

#include <string_view>

int plain_format_fixed(char* out, double value, int width, int decimals);
bool plain_parse_real(std::string_view word, double* value);
