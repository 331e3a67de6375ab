// Fixed-point and integer output: the texts that write_fixed and
// write_integer put on the screen or into the report.  Pure conversions into
// a caller's buffer, no I/O, independent of the locale.
#pragma once

#include <cstdint>

// The buffer size callers give; every text fits into it.
inline constexpr int FIXED_TEXT_MAX = 128;
// Minimum widths above this count as this (the width of the screen).
inline constexpr int FIELD_WIDTH_MAX = 80;
// At most this many decimals are written; more count as this many.
inline constexpr int FIXED_DECIMALS_MAX = 11;

// Writes the fixed-point text of value with the minimum width and the number
// of decimals into out (no NUL) and returns its length.  The value is a Real:
// its magnitude is at most REAL_MAX (a larger one, or one that is not a
// number, is an overflow and stops the program with code 205).  Decimals
// below 0 count as 0, widths below 0 as 0.
int format_fixed(char* out, double value, int width, int decimals);

// The same conversion without the range check, for finite values: the
// benchmarks' limit beside which format_fixed is measured (only they call it).
int plain_format_fixed(char* out, double value, int width, int decimals);

// Writes "-" for a negative value, then its decimal digits, blanks in front
// up to the minimum width, into out (no NUL) and returns the length.
int format_integer(char* out, std::int32_t value, int width);
