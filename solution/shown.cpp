// The worked solution's numbers as text (solution/shown.h), by the
// project's own fixed-point code.
#include "solution/shown.h"

#include <cmath>

#include "runtime/decimal_text.h"
#include "runtime/number_format.h"

std::string printed_text(double value, const LayoutField& field) {
    char buf[FIXED_TEXT_MAX];
    int n = format_fixed(buf, value, 0, field.decimals);
    return std::string(buf, static_cast<std::size_t>(n));
}

namespace {

std::string fixed(double value, int decimals) {
    char buf[DECIMAL_TEXT_MAX];
    int n = decimal_fixed(buf, value, decimals);
    return n > 0 ? std::string(buf, static_cast<std::size_t>(n)) : "?";
}

// The exponent as superscript digits.
std::string superscript(int e) {
    static const char* const DIGITS[] = {"⁰", "¹", "²", "³", "⁴", "⁵", "⁶", "⁷", "⁸", "⁹"};
    std::string out = e < 0 ? "⁻" : "";
    std::string digits;
    for (int a = e < 0 ? -e : e; a > 0 || digits.empty(); a /= 10) digits.insert(0, DIGITS[a % 10]);
    return out + digits;
}

}  // namespace

std::string shown_text(double value) {
    if (!std::isfinite(value)) return "?";
    if (value == 0) return "0";
    // The decimal exponent of the leading digit, from the digits themselves.
    double a = std::fabs(value);
    int e = 0;
    while (a >= 10) a /= 10, ++e;
    while (a < 1) a *= 10, --e;
    if (e >= -3 && e < 7) {
        std::string t = fixed(value, 5 - e < 0 ? 0 : 5 - e);
        // A value rounded up to the next power of ten keeps six digits.
        return t;
    }
    double mantissa = value / std::pow(10.0, e);
    std::string m = fixed(mantissa, 5);
    if (m == "10.00000" || m == "-10.00000") {
        m = mantissa < 0 ? "-1.00000" : "1.00000";
        ++e;
    }
    return m + "·10" + superscript(e);
}

std::string whole_text(long value) { return std::to_string(value); }
