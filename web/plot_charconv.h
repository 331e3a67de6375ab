// The floating-point std::to_chars and std::from_chars that plot's drawing
// model uses, for Emscripten's C++ library, which declares neither.  Given to
// the web build of plot only (-include); the native build uses the library's.
//
// Here they go through snprintf and strtod, whose locale is the fixed "C"
// locale of an Emscripten program.  The drawing's numbers need not be bit for
// bit those of the native build (they place lines on paper and print a few
// decimals), so a correctly rounded reading and printing is all they need.
#pragma once

#include <charconv>

#if defined(__EMSCRIPTEN__)
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace std {

inline to_chars_result to_chars(char* first, char* last, double value, chars_format fmt,
                                int precision) {
    char buf[420];
    const char* form = fmt == chars_format::fixed ? "%.*f" : fmt == chars_format::scientific ? "%.*e" : "%.*g";
    if (precision < 0 || precision > 100) return {last, errc::value_too_large};
    int n = snprintf(buf, sizeof buf, form, precision, value);
    if (n < 0 || static_cast<size_t>(n) >= sizeof buf || n > last - first)
        return {last, errc::value_too_large};
    memcpy(first, buf, static_cast<size_t>(n));
    return {first + n, errc{}};
}

// The shortest text that reads back as the same value (the notes that name
// a value); printf's %g chooses between plain and exponent form.
inline to_chars_result to_chars(char* first, char* last, double value) {
    char buf[40];
    int n = 0;
    for (int precision = 1; precision <= 17; ++precision) {
        n = snprintf(buf, sizeof buf, "%.*g", precision, value);
        if (strtod(buf, nullptr) == value) break;
    }
    if (n < 0 || n > last - first) return {last, errc::value_too_large};
    memcpy(first, buf, static_cast<size_t>(n));
    return {first + n, errc{}};
}

// What from_chars reads: an optional minus, digits with an optional point
// and fraction (at least one digit), and an exponent unless the format is
// fixed.  No blanks, no plus sign, no hexadecimal, inf or nan.
inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format fmt = chars_format::general) {
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    const char* p = first;
    if (p < last && *p == '-') ++p;
    const char* mantissa = p;
    while (p < last && digit(*p)) ++p;
    bool whole = p > mantissa;
    if (p < last && *p == '.') {
        const char* fraction = ++p;
        while (p < last && digit(*p)) ++p;
        if (!whole && p == fraction) return {first, errc::invalid_argument};
    } else if (!whole) {
        return {first, errc::invalid_argument};
    }
    if (fmt != chars_format::fixed && p < last && (*p == 'e' || *p == 'E')) {
        const char* e = p + 1;
        if (e < last && (*e == '-' || *e == '+')) ++e;
        const char* exponent = e;
        while (e < last && digit(*e)) ++e;
        if (e > exponent) p = e;
    }
    string text(first, p);
    errno = 0;
    double v = strtod(text.c_str(), nullptr);
    if (errno == ERANGE) return {p, errc::result_out_of_range};
    value = v;
    return {p, errc{}};
}

}  // namespace std
#endif
