// Plain decimal text of any finite double, correctly rounded, independent of
// the locale: the numbers that plot-report prints on its drawings and in its
// notes, and the numbers it reads back from a report line.  These are not the
// programs' fixed-point rule (format_fixed in runtime/number_format.h, which
// rounds from twelve cut digits and knows the Real's range); a report's
// number, written by that rule, reads back here as the value it shows.
//
// Where the standard library has floating-point to_chars and from_chars,
// they do the work; elsewhere (KT_PORTABLE_NUMBERS, decided in
// runtime/exact_decimal.h) the C library's printf and strtod in the fixed "C"
// locale of the programs give the same texts and values, which the unit tests
// check natively against the standard library.
#pragma once

#include <string_view>

// Room for every text of these functions: the 309 digits of the largest
// double, a point and DECIMAL_DECIMALS_MAX decimals, a sign.
inline constexpr int DECIMAL_DECIMALS_MAX = 100;
inline constexpr int DECIMAL_TEXT_MAX = 420;

// The value with exactly `decimals` decimals (0 to DECIMAL_DECIMALS_MAX; no
// point for 0), rounded to nearest, a tie to even, as printf's "%.*f".
// Writes into out (no NUL) and returns the length; 0 when the value is not
// finite or decimals is out of range.
int decimal_fixed(char* out, double value, int decimals);

// The shortest text that reads back as the same value, in plain or in
// exponent form ("1e+12"), whichever is shorter (plain on a tie), as the
// standard library's to_chars without a format writes it.  Returns the
// length; 0 when the value is not finite.
int decimal_shortest(char* out, double value);

// Reads the whole text as an optional minus, digits, and optionally a point
// and at least one more digit: the value correctly rounded.  False, with
// *value untouched, when the text is not of that form or its magnitude lies
// beyond the range of a double.
bool decimal_value(std::string_view text, double* value);
