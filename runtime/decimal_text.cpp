// Plain decimal text of any finite double (runtime/decimal_text.h): the
// standard library's exact conversions where it has them, printf and strtod in
// the "C" locale otherwise.
#include "runtime/decimal_text.h"

#include <cmath>

#include "runtime/exact_decimal.h"

#if KT_PORTABLE_NUMBERS
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#else
#include <charconv>
#endif

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The text has the form -?d+(.d+)?
bool plain_decimal(std::string_view text) {
    std::size_t i = 0, n = text.size();
    if (i < n && text[i] == '-') ++i;
    std::size_t digits = i;
    while (i < n && is_digit(text[i])) ++i;
    if (i == digits) return false;
    if (i < n && text[i] == '.') {
        std::size_t fraction = ++i;
        while (i < n && is_digit(text[i])) ++i;
        if (i == fraction) return false;
    }
    return i == n;
}

#if KT_PORTABLE_NUMBERS

// The shortest digits that read back as a (finite, not 0) in printf's
// exponent form: "d.ddde[+-]xx".
int shortest_exponent_form(char* buf, int size, double a) {
    int n = 0;
    for (int precision = 0; precision <= 16; ++precision) {
        n = std::snprintf(buf, static_cast<std::size_t>(size), "%.*e", precision, a);
        if (std::strtod(buf, nullptr) == a) break;
    }
    return n;
}

#endif

}  // namespace

int decimal_fixed(char* out, double value, int decimals) {
    if (!std::isfinite(value) || decimals < 0 || decimals > DECIMAL_DECIMALS_MAX) return 0;
#if KT_PORTABLE_NUMBERS
    int n = std::snprintf(out, DECIMAL_TEXT_MAX, "%.*f", decimals, value);
    return n > 0 && n < DECIMAL_TEXT_MAX ? n : 0;
#else
    auto [end, ec] =
        std::to_chars(out, out + DECIMAL_TEXT_MAX, value, std::chars_format::fixed, decimals);
    return ec == std::errc() ? static_cast<int>(end - out) : 0;
#endif
}

int decimal_shortest(char* out, double value) {
    if (!std::isfinite(value)) return 0;
#if KT_PORTABLE_NUMBERS
    if (value == 0.0) {
        int n = 0;
        if (std::signbit(value)) out[n++] = '-';
        out[n++] = '0';
        return n;
    }
    // The shortest digits and their power of ten, from the exponent form.
    char e_form[40];
    shortest_exponent_form(e_form, sizeof e_form, value);
    const char* p = e_form;
    bool negative = *p == '-';
    if (negative) ++p;
    char digits[20];
    int count = 0;
    for (; *p != 'e'; ++p)
        if (is_digit(*p)) digits[count++] = *p;
    int E = std::atoi(p + 1);
    // Plain form: the digits with the point moved by E, zeros filled in.
    int plain = E >= 0 ? (E + 1 >= count ? E + 1 : count + 1) : 1 + 1 + (-E - 1) + count;
    int exponent_digits = (E < 0 ? -E : E) >= 100 ? 3 : 2;
    int exponent = count + (count > 1 ? 1 : 0) + 2 + exponent_digits;
    int n = 0;
    if (negative) out[n++] = '-';
    if (exponent < plain) {
        out[n++] = digits[0];
        if (count > 1) out[n++] = '.';
        for (int k = 1; k < count; ++k) out[n++] = digits[k];
        const char* e = std::strchr(e_form, 'e');
        for (; *e; ++e) out[n++] = *e;
    } else if (E + 1 >= count) {
        // A whole number: its exact digits, as many as the shortest digits
        // filled up with zeros.
        return decimal_fixed(out, value, 0);
    } else if (E >= 0) {
        for (int k = 0; k < count; ++k) {
            if (k == E + 1) out[n++] = '.';
            out[n++] = digits[k];
        }
    } else {
        out[n++] = '0';
        out[n++] = '.';
        for (int k = 0; k < -E - 1; ++k) out[n++] = '0';
        for (int k = 0; k < count; ++k) out[n++] = digits[k];
    }
    return n;
#else
    auto [end, ec] = std::to_chars(out, out + DECIMAL_TEXT_MAX, value);
    return ec == std::errc() ? static_cast<int>(end - out) : 0;
#endif
}

bool decimal_value(std::string_view text, double* value) {
    if (!plain_decimal(text)) return false;
#if KT_PORTABLE_NUMBERS
    std::string_view::size_type n = text.size();
    char stack[DECIMAL_TEXT_MAX + 1];
    char* buf = n < sizeof stack ? stack : static_cast<char*>(std::malloc(n + 1));
    if (!buf) return false;
    std::memcpy(buf, text.data(), n);
    buf[n] = '\0';
    errno = 0;
    double v = std::strtod(buf, nullptr);
    bool in_range = errno != ERANGE;
    if (buf != stack) std::free(buf);
    if (!in_range) return false;
    *value = v;
    return true;
#else
    double v = 0;
    auto [end, ec] =
        std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::fixed);
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    *value = v;
    return true;
#endif
}
