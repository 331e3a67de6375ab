/*
 * Writes and reads decimal numbers in plain arithmetic, as the baseline for the format_fixed and
 * parse_real benchmarks. Writing takes the digits from std::to_chars, cuts them to twelve, rounds
 * those in decimal and lays them out with sign and padding. Reading splits a word into sign,
 * digits and exponent and rebuilds it in a form std::from_chars consumes whole. No state is kept
 * between calls. The benchmarks compare both results with the checked functions first, so a change
 * of behaviour here makes them fail.
 */
#include "bench/plain_numbers.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace {

// --- fixed-point output ------------------------------------------------------

constexpr int CUT_DIGITS = 12;
// Digits after the point; with the one before it that makes 767, enough to write any finite double
// exactly.
constexpr int EXACT_PRECISION = 766;
constexpr int QUICK_PRECISION = 24;
constexpr int TEXT_MAX = 128;

// Stands for digit[0].digit[1]digit[2]... times ten to the E; zero is all zeros with E = 0.
struct CutDigits {
    int digit[CUT_DIGITS];
    int E;
};

// e points at the sign that to_chars always writes after the letter: "-04" gives -4.
int scientific_exponent(const char* e, const char* end) {
    bool negative = *e == '-';
    int E = 0;
    for (const char* p = e + 1; p < end; ++p)
        E = E * 10 + (*p - '0');
    return negative ? -E : E;
}

char scientific_digit(const char* text, int index) { return index == 0 ? text[0] : text[index + 1]; }

char* write_scientific(char* first, char* last, double a, int precision) {
    return std::to_chars(first, last, a, std::chars_format::scientific, precision).ptr;
}

CutDigits cut_digits(double a) {
    CutDigits c{};
    if (a == 0.0)
        return c;
    char quick[QUICK_PRECISION + 16];
    char* end = write_scientific(quick, quick + sizeof quick, a, QUICK_PRECISION);
    const char* text = quick;
    bool ambiguous = true;
    // The quick text is rounded at its last digit. A carry from there can reach the first twelve
    // digits only by turning all those behind them into zeros, so one nonzero digit proves the cut
    // right. 350.0 has only zeros there and takes the exact route.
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

// k is the index of the first digit to drop; the result is how many digits still count. At most
// eleven are kept, as the twelfth only decides the rounding. A negative k means the value lies
// below a tenth of the last place, so nothing remains.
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
    // Every kept digit was a nine, or none was kept. 9.999 with 2 decimals has k = 3 and becomes
    // digit 1 with E = 1, printed as 10.00; 0.75 with none has k = 0 and becomes 1.
    c.digit[0] = 1;
    c.E += 1;
    return 1;
}

int clamp(int x, int low, int high) { return x < low ? low : (x > high ? high : x); }

int pad_front(char* out, const char* text, int len, int width) {
    int pad = width > len ? width - len : 0;
    for (int i = 0; i < pad; ++i)
        out[i] = ' ';
    for (int i = 0; i < len; ++i)
        out[pad + i] = text[i];
    return pad + len;
}

// --- reading a real ----------------------------------------------------------

constexpr int WORD_MAX = 64;
// Must stay below 100, since plain_parse_real writes the exponent back with two digits at most.
constexpr int EXPONENT_LIMIT = 63;

bool is_digit(char ch) { return ch >= '0' && ch <= '9'; }

int hex_value(char ch) {
    if (ch >= '0' && ch <= '9')
        return ch - '0';
    if (ch >= 'A' && ch <= 'F')
        return ch - 'A' + 10;
    if (ch >= 'a' && ch <= 'f')
        return ch - 'a' + 10;
    return -1;
}

bool decimal_integer(std::string_view digits, bool negative, std::int32_t* value) {
    if (digits.empty())
        return false;
    // The negative range reaches one further: 2147483648 passes only with a minus. Testing after
    // each digit keeps the 64-bit magnitude from overflowing.
    const std::int64_t limit = negative ? 2147483648LL : 2147483647LL;
    std::int64_t magnitude = 0;
    for (char ch : digits) {
        if (!is_digit(ch))
            return false;
        magnitude = magnitude * 10 + (ch - '0');
        if (magnitude > limit)
            return false;
    }
    *value = static_cast<std::int32_t>(negative ? -magnitude : magnitude);
    return true;
}

bool hex_integer(std::string_view digits, bool negative, std::int32_t* value) {
    if (digits.empty())
        return false;
    std::uint64_t pattern = 0;
    for (char ch : digits) {
        int h = hex_value(ch);
        if (h < 0)
            return false;
        pattern = pattern * 16 + static_cast<std::uint64_t>(h);
        if (pattern > 0xFFFFFFFFu)
            return false;
    }
    // The digits are a 32-bit pattern, so $FFFFFFFF reads as -1; negating while unsigned avoids
    // signed overflow.
    std::uint32_t bits = static_cast<std::uint32_t>(pattern);
    if (negative)
        bits = 0u - bits;
    *value = static_cast<std::int32_t>(bits);
    return true;
}

bool parse_integer(std::string_view word, std::int32_t* value) {
    bool negative = false;
    if (!word.empty() && (word[0] == '+' || word[0] == '-')) {
        negative = word[0] == '-';
        word.remove_prefix(1);
    }
    if (!word.empty() && word[0] == '$')
        return hex_integer(word.substr(1), negative, value);
    return decimal_integer(word, negative, value);
}

void append(char* buf, int& len, std::string_view text) {
    for (char ch : text)
        buf[len++] = ch;
}

}  // namespace

int plain_format_fixed(char* out, double value, int width, int decimals) {
    decimals = clamp(decimals, 0, 11);
    width = clamp(width, 0, 80);

    double a = std::fabs(value);
    CutDigits c = cut_digits(a);

    int kept = round_digits(c, c.E + 1 + decimals);
    // Read only after round_digits, which may have raised it.
    int E = c.E;
    // The digit worth ten to the p. Places before the first digit or past the kept ones are zeros:
    // 0.002 has E = -3, so p = -1 gives 0 and p = -3 gives the 2.
    auto place = [&](int p) {
        int i = E - p;
        return static_cast<char>('0' + (i >= 0 && i < kept ? c.digit[i] : 0));
    };

    char text[TEXT_MAX];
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

bool plain_parse_real(std::string_view word, double* value) {
    if (word.size() > static_cast<std::size_t>(WORD_MAX))
        return false;

    std::size_t i = 0;
    const std::size_t n = word.size();
    bool negative = false;
    if (i < n && (word[i] == '+' || word[i] == '-')) {
        negative = word[i] == '-';
        ++i;
    }
    std::size_t int_begin = i;
    while (i < n && is_digit(word[i]))
        ++i;
    std::string_view int_digits = word.substr(int_begin, i - int_begin);
    bool point = i < n && word[i] == '.';
    std::string_view frac_digits;
    if (point) {
        std::size_t frac_begin = ++i;
        while (i < n && is_digit(word[i]))
            ++i;
        frac_digits = word.substr(frac_begin, i - frac_begin);
    }
    // Digits may be missing on either side of a point: ".5" and "-7." pass, and a lone "." reads
    // as 0.
    if (int_digits.empty() && !point)
        return false;

    std::int32_t exponent = 0;
    if (i < n && (word[i] == 'E' || word[i] == 'e')) {
        // Accepts the hexadecimal form too: "1E$A" is 1e10. An "E" with nothing behind it is
        // refused.
        if (!parse_integer(word.substr(i + 1), &exponent))
            return false;
        if (exponent < -EXPONENT_LIMIT || exponent > EXPONENT_LIMIT)
            return false;
        i = n;
    }
    if (i != n)
        return false;

    // The longest text has 67 characters: a point and 63 digits, plus the added 0 and "e0".
    char text[WORD_MAX + 8];
    int len = 0;
    append(text, len, int_digits.empty() ? std::string_view("0") : int_digits);
    if (!frac_digits.empty()) {
        append(text, len, ".");
        append(text, len, frac_digits);
    }
    append(text, len, "e");
    if (exponent < 0)
        append(text, len, "-");
    std::int32_t e = exponent < 0 ? -exponent : exponent;
    if (e >= 10)
        text[len++] = static_cast<char>('0' + e / 10);
    text[len++] = static_cast<char>('0' + e % 10);

    // The sign is applied after the conversion, and not to zero, so "-0" gives 0.0 without a sign
    // bit.
    double magnitude = 0.0;
    auto [end, ec] = std::from_chars(text, text + len, magnitude);
    if (ec != std::errc() || end != text + len)
        return false;
    *value = negative && magnitude != 0.0 ? -magnitude : magnitude;
    return true;
}
