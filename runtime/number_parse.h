// Reading numbers: a typed word matched in full against the syntax of a real
// or of an integer.  Pure conversions, no I/O, independent of the locale.
#pragma once

#include <cstdint>
#include <string_view>

// The longest words read_number and read_integer take; the rest of the
// line behind them is not part of the number.
inline constexpr int REAL_WORD_MAX = 64;
inline constexpr int INTEGER_WORD_MAX = 32;

// Real: an optional sign, "+" or "-"; a mantissa of digits, optionally "."
// and more digits, or "." and digits (possibly none), so that a lone "."
// reads as 0; optionally "E" or "e" and an exponent from -63 to 63 in the
// syntax of an integer ("$" form included).  A mantissa that is only "."
// takes an exponent too: ".e5" reads as 0.
// The value is the decimal number correctly rounded to double; a magnitude
// above REAL_MAX does not match, one below REAL_MIN reads as 0 (always +0).
// Returns false when the word does not match; *value is then left alone.
// A word longer than REAL_WORD_MAX does not match.
bool parse_real(std::string_view word, double* value);

// The same reading without the Real's range (the double's own instead): the
// benchmarks' limit beside which parse_real is measured (only they call it).
bool plain_parse_real(std::string_view word, double* value);

// Integer: an optional sign, then decimal digits within the 32-bit signed
// range, or "$" and hexadecimal digits (either case) whose value fits in 32
// bits, taken as a two's-complement pattern ("$FFFFFFFF" is -1); a minus
// sign negates the pattern with wrap-around.  Leading zeros are allowed.
// Returns false when the word does not match; *value is then left alone.
bool parse_integer(std::string_view word, std::int32_t* value);
