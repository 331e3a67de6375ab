// Fixed-point output rounds the exact decimal value of the number, not its
// shortest form: the first twelve significant digits of the exact expansion,
// cut off, decide everything, and the last printed place is rounded half away
// from zero from the digit behind it.  At most 11 significant digits are
// ever printed.
#include "runtime/number_format.h"

#include <cmath>

#include "runtime/exact_decimal.h"
#include "runtime/real.h"

// Where the standard library has no floating-point to_chars (the web build),
// the digits come from the integer expansion of exact_decimal.h, always
// (KT_PORTABLE_NUMBERS, decided there).
#if !KT_PORTABLE_NUMBERS
#include <charconv>
#endif

namespace {

inline constexpr int CUT_DIGITS = 12;

// The first twelve significant digits of a magnitude, cut off (values 0 to
// 9), and E, the power of ten of the first of them.
struct CutDigits {
    int digit[CUT_DIGITS];
    int E;
};

#if KT_PORTABLE_NUMBERS

// The first twelve digits of the exact decimal expansion of a > 0, cut off,
// formed by integer arithmetic alone.
CutDigits cut_digits(double a) {
    CutDigits c{};
    if (a == 0.0)
        return c;  // twelve zeros, E = 0
    c.E = exact_leading_digits(a, c.digit, CUT_DIGITS);
    return c;
}

#else

// A double's exact decimal expansion has at most 767 significant digits.
inline constexpr int EXACT_PRECISION = 766;
// The quick form: 25 significant digits, correctly rounded.
inline constexpr int QUICK_PRECISION = 24;

// The exponent behind the 'e' of a scientific text: its sign, then digits.
int scientific_exponent(const char* e, const char* end) {
    bool negative = *e == '-';
    int E = 0;
    for (const char* p = e + 1; p < end; ++p)
        E = E * 10 + (*p - '0');
    return negative ? -E : E;
}

// Digit index (0 the first) of a scientific text "d.ddd...e+XX": the first
// digit stands at text[0], the others from text[2] on.
char scientific_digit(const char* text, int index) {
    return index == 0 ? text[0] : text[index + 1];
}

// Writes a positive magnitude in scientific form with the given precision;
// returns the end of the text.
char* write_scientific(char* first, char* last, double a, int precision) {
    return std::to_chars(first, last, a, std::chars_format::scientific, precision).ptr;
}

// The first twelve digits of the exact decimal expansion of a > 0, cut off.
//
// The quick form r, correctly rounded to 25 digits, lies within half a unit
// u of its 25th digit from the exact value x.  Let P be r cut to 12 digits,
// r = P + t * u.  When digits 13 to 25 of r are not all 0, 1 <= t < 10^13,
// so x lies in [P + u/2, P + 10^13 u - u/2]: x cut to 12 digits is P, with
// the same power of ten.  Only when they are all 0 may the rounding have
// carried into digit 12 (x had nines there); then the exact expansion is
// written out.
CutDigits cut_digits(double a) {
    CutDigits c{};
    if (a == 0.0)
        return c;  // twelve zeros, E = 0

    char quick[QUICK_PRECISION + 16];
    char* end = write_scientific(quick, quick + sizeof quick, a, QUICK_PRECISION);
    const char* text = quick;

    bool ambiguous = true;
    for (int i = CUT_DIGITS; i <= QUICK_PRECISION; ++i)
        if (scientific_digit(quick, i) != '0')
            ambiguous = false;

    char exact[EXACT_PRECISION + 16];
    if (ambiguous) {
        end = write_scientific(exact, exact + sizeof exact, a, EXACT_PRECISION);
        text = exact;
    }

    for (int i = 0; i < CUT_DIGITS; ++i)
        c.digit[i] = scientific_digit(text, i) - '0';
    const char* e = text;
    while (*e != 'e')
        ++e;
    c.E = scientific_exponent(e + 1, end);
    return c;
}

#endif

// Keeps k = E + 1 + decimals digits, at most 11, and rounds the last of them
// from digit k + 1: 5 or more adds one to digit k, carrying to the left.  A
// carry out of the first digit leaves the single digit 1 and raises E.
// Returns the number of digits kept; none when k is below 0.
int round_digits(CutDigits& c, int k) {
    if (k > 11)
        k = 11;
    if (k < 0)
        return 0;
    if (c.digit[k] < 5)
        return k;
    int i = k - 1;
    while (i >= 0 && c.digit[i] == 9) {
        c.digit[i] = 0;
        --i;
    }
    if (i >= 0) {
        c.digit[i] += 1;
        return k;
    }
    c.digit[0] = 1;
    c.E += 1;
    return 1;
}

int clamp(int x, int low, int high) { return x < low ? low : (x > high ? high : x); }

// Writes blanks up to the minimum width, then the text; returns the length.
int pad_front(char* out, const char* text, int len, int width) {
    int pad = width > len ? width - len : 0;
    for (int i = 0; i < pad; ++i)
        out[i] = ' ';
    for (int i = 0; i < len; ++i)
        out[pad + i] = text[i];
    return pad + len;
}

// The conversion, with the Real's range check or (for the benchmarks'
// limit) without it.
template <bool RealRange>
int fixed_text(char* out, double value, int width, int decimals) {
    decimals = clamp(decimals, 0, FIXED_DECIMALS_MAX);
    width = clamp(width, 0, FIELD_WIDTH_MAX);

    double a = std::fabs(value);
    if constexpr (RealRange) {
        if (!(a <= REAL_MAX)) [[unlikely]]
            real_fault_overflow();
    }

    CutDigits c = cut_digits(a);

    int kept = round_digits(c, c.E + 1 + decimals);
    int E = c.E;

    // The digit of place 10^p: the kept digits from 10^E downwards, 0 behind.
    auto place = [&](int p) {
        int i = E - p;
        return static_cast<char>('0' + (i >= 0 && i < kept ? c.digit[i] : 0));
    };

    char text[FIXED_TEXT_MAX];
    int len = 0;
    if (value < 0.0)
        text[len++] = '-';
    if (E < 0) {
        text[len++] = '0';
    } else {
        for (int p = E; p >= 0; --p)
            text[len++] = place(p);
    }
    if (decimals > 0) {
        text[len++] = '.';
        for (int p = -1; p >= -decimals; --p)
            text[len++] = place(p);
    }
    return pad_front(out, text, len, width);
}

}  // namespace

int format_fixed(char* out, double value, int width, int decimals) {
    return fixed_text<true>(out, value, width, decimals);
}

int plain_format_fixed(char* out, double value, int width, int decimals) {
    return fixed_text<false>(out, value, width, decimals);
}

int format_integer(char* out, std::int32_t value, int width) {
    width = clamp(width, 0, FIELD_WIDTH_MAX);

    // The magnitude as unsigned, so that -2^31 has one too.
    std::uint32_t magnitude = value < 0 ? 0u - static_cast<std::uint32_t>(value)
                                        : static_cast<std::uint32_t>(value);
    char digits[10];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);

    char text[11];
    int len = 0;
    if (value < 0)
        text[len++] = '-';
    while (n > 0)
        text[len++] = digits[--n];
    return pad_front(out, text, len, width);
}
