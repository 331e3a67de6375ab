// The syntax of typed numbers.  The word is checked here character by
// character; the decimal value of a real is then formed, correctly rounded,
// by the integer arithmetic of exact_decimal.h from the digits and the
// exponent, in every build.  Nothing here takes from the C++ library (the
// standard library's from_chars, or a checked substr that can throw), so
// that channel and bend, which use nothing else of it, start without
// loading it.
#include "runtime/number_parse.h"

#include <cmath>

#include "runtime/exact_decimal.h"
#include "runtime/real.h"

namespace {

inline constexpr int EXPONENT_LIMIT = 63;

bool is_digit(char ch) { return ch >= '0' && ch <= '9'; }

// The value of a hexadecimal digit, or -1.
int hex_value(char ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    return -1;
}

// Decimal digits of a 32-bit signed value with its sign.
bool decimal_integer(std::string_view digits, bool negative, std::int32_t* value) {
    if (digits.empty()) return false;
    const std::int64_t limit = negative ? 2147483648LL : 2147483647LL;
    std::int64_t magnitude = 0;
    for (char ch : digits) {
        if (!is_digit(ch)) return false;
        magnitude = magnitude * 10 + (ch - '0');
        if (magnitude > limit) return false;
    }
    *value = static_cast<std::int32_t>(negative ? -magnitude : magnitude);
    return true;
}

// Hexadecimal digits of a 32-bit pattern; a minus sign negates the pattern
// with wrap-around.
bool hex_integer(std::string_view digits, bool negative, std::int32_t* value) {
    if (digits.empty()) return false;
    std::uint64_t pattern = 0;
    for (char ch : digits) {
        int h = hex_value(ch);
        if (h < 0) return false;
        pattern = pattern * 16 + static_cast<std::uint64_t>(h);
        if (pattern > 0xFFFFFFFFu) return false;
    }
    std::uint32_t bits = static_cast<std::uint32_t>(pattern);
    if (negative) bits = 0u - bits;
    *value = static_cast<std::int32_t>(bits);
    return true;
}

// Appends a text to the buffer.
void append(char* buf, int& len, std::string_view text) {
    for (char ch : text) buf[len++] = ch;
}

}  // namespace

bool parse_integer(std::string_view word, std::int32_t* value) {
    bool negative = false;
    if (!word.empty() && (word[0] == '+' || word[0] == '-')) {
        negative = word[0] == '-';
        word.remove_prefix(1);
    }
    if (!word.empty() && word[0] == '$') {
        word.remove_prefix(1);
        return hex_integer(word, negative, value);
    }
    return decimal_integer(word, negative, value);
}

namespace {

// The reading, with the Real's range or (for the benchmarks' limit) without.
template <bool RealRange>
bool real_value(std::string_view word, double* value) {
    if (word.size() > static_cast<std::size_t>(REAL_WORD_MAX)) return false;

    std::size_t i = 0;
    const std::size_t n = word.size();
    bool negative = false;
    if (i < n && (word[i] == '+' || word[i] == '-')) {
        negative = word[i] == '-';
        ++i;
    }

    // Mantissa: integer digits, then "." and fraction digits.
    std::size_t int_begin = i;
    while (i < n && is_digit(word[i])) ++i;
    std::string_view int_digits(word.data() + int_begin, i - int_begin);
    bool point = i < n && word[i] == '.';
    std::string_view frac_digits;
    if (point) {
        std::size_t frac_begin = ++i;
        while (i < n && is_digit(word[i])) ++i;
        frac_digits = std::string_view(word.data() + frac_begin, i - frac_begin);
    }
    if (int_digits.empty() && !point) return false;

    // Exponent: an integer word from -63 to 63.
    std::int32_t exponent = 0;
    if (i < n && (word[i] == 'E' || word[i] == 'e')) {
        if (!parse_integer(std::string_view(word.data() + i + 1, n - i - 1), &exponent))
            return false;
        if (exponent < -EXPONENT_LIMIT || exponent > EXPONENT_LIMIT) return false;
        i = n;
    }
    if (i != n) return false;

    // The magnitude as all the mantissa's digits times a power of ten.
    char digits[REAL_WORD_MAX];
    int len = 0;
    append(digits, len, int_digits.empty() ? std::string_view("0") : int_digits);
    append(digits, len, frac_digits);
    double magnitude = 0.0;
    if (!exact_decimal_value(std::string_view(digits, static_cast<std::size_t>(len)),
                             exponent - static_cast<int>(frac_digits.size()), &magnitude))
        return false;

    if constexpr (RealRange) {
        if (magnitude > REAL_MAX) return false;
        if (magnitude < REAL_MIN) magnitude = 0.0;
    }
    *value = negative && magnitude != 0.0 ? -magnitude : magnitude;
    return true;
}

}  // namespace

bool parse_real(std::string_view word, double* value) { return real_value<true>(word, value); }

bool plain_parse_real(std::string_view word, double* value) {
    return real_value<false>(word, value);
}
