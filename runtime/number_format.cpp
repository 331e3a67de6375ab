// Fixed-point output rounds the exact decimal value of the number, not its
// shortest form: the first twelve significant digits of the exact expansion,
// cut off, decide everything, and the last printed place is rounded half away
// from zero from the digit behind it.  At most 11 significant digits are
// ever printed.
#include "runtime/number_format.h"

#include <cmath>

#include "runtime/exact_decimal.h"
#include "runtime/real.h"

namespace {

inline constexpr int CUT_DIGITS = 12;

// The first twelve significant digits of a magnitude, cut off (values 0 to
// 9), and E, the power of ten of the first of them.
struct CutDigits {
    int digit[CUT_DIGITS];
    int E;
};

// The first twelve digits of the exact decimal expansion of a > 0, cut off,
// formed by integer arithmetic alone, on every build (faster than asking
// the standard library for the exact digits, and the same on all of them).
CutDigits cut_digits(double a) {
    CutDigits c{};
    if (a == 0.0) return c;  // twelve zeros, E = 0
    c.E = exact_leading_digits(a, c.digit, CUT_DIGITS);
    return c;
}

// Keeps k = E + 1 + decimals digits, at most 11, and rounds the last of them
// from digit k + 1: 5 or more adds one to digit k, carrying to the left.  A
// carry out of the first digit leaves the single digit 1 and raises E.
// Returns the number of digits kept; none when k is below 0.
int round_digits(CutDigits& c, int k) {
    if (k > 11) k = 11;
    if (k < 0) return 0;
    if (c.digit[k] < 5) return k;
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
    for (int i = 0; i < pad; ++i) out[i] = ' ';
    for (int i = 0; i < len; ++i) out[pad + i] = text[i];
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
    if (value < 0.0) text[len++] = '-';
    if (E < 0) {
        text[len++] = '0';
    } else {
        for (int p = E; p >= 0; --p) text[len++] = place(p);
    }
    if (decimals > 0) {
        text[len++] = '.';
        for (int p = -1; p >= -decimals; --p) text[len++] = place(p);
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
    std::uint32_t magnitude =
        value < 0 ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
    char digits[10];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);

    char text[11];
    int len = 0;
    if (value < 0) text[len++] = '-';
    while (n > 0) text[len++] = digits[--n];
    return pad_front(out, text, len, width);
}
