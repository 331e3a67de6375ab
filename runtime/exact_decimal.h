// Exact conversions between doubles and decimal digits by integer arithmetic
// alone, in fixed buffers on the stack.  Every build writes its fixed-point
// numbers from exact_leading_digits (faster than the standard library's
// exact digits) and reads its typed numbers through exact_decimal_value:
// the web build's standard library has no floating-point from_chars, and
// natively the library's from_chars, though ten times faster, would make
// channel and bend load the shared C++ library at every start for it alone.
// They give bit for bit what the standard library gives, and the tests check
// that.
#pragma once

#include <string_view>

// runtime/decimal_text.h takes its portable path (printf and strtod) where
// the standard library has no floating-point to_chars and from_chars
// (Emscripten's), or where a build asks for it (-DKT_PORTABLE_NUMBERS=1: the
// tests' portable_number_tests).
#if !defined(KT_PORTABLE_NUMBERS) && defined(__EMSCRIPTEN__)
#define KT_PORTABLE_NUMBERS 1
#endif

// Bounds of exact_decimal_value: the typed words of a real stay well inside.
inline constexpr int EXACT_DIGITS_MAX = 80;
inline constexpr int EXACT_EXPONENT_MAX = 160;
// At most this many leading digits are asked of exact_leading_digits.
inline constexpr int EXACT_LEADING_MAX = 40;

// The first count (1 to EXACT_LEADING_MAX) significant digits of the exact
// decimal expansion of a finite a > 0, cut off (values 0 to 9; zeros behind
// a shorter expansion), into digit.  Returns E, the power of ten of the
// first digit.
int exact_leading_digits(double a, int* digit, int count);

// The double nearest to D * 10^exponent, a tie going to the even one, where
// D is the decimal number of the digits ('0' to '9' only, leading zeros
// allowed).  False, with *value untouched, when there are more than
// EXACT_DIGITS_MAX digits, none, or |exponent| exceeds EXACT_EXPONENT_MAX;
// within those bounds every value is a normal double.
bool exact_decimal_value(std::string_view digits, int exponent, double* value);
