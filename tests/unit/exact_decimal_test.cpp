// The integer conversions of exact_decimal.h, which the web build reads and
// writes its numbers with, against the standard library's floating-point
// charconv, which the native build uses: the same digits, the same doubles,
// bit for bit.
#include "runtime/exact_decimal.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "runtime/real.h"

namespace {

// The first count digits of the exact expansion of a > 0 and E, from the
// library's scientific form with all 767 significant digits a double can
// have.
struct Leading {
    std::vector<int> digit;
    int E;
};

Leading library_leading(double a, int count) {
    static char text[1000];
    auto r = std::to_chars(text, text + sizeof text, a, std::chars_format::scientific, 766);
    Leading l{{}, 0};
    const char* p = text;
    while (static_cast<int>(l.digit.size()) < count) {
        if (*p == '.') ++p;
        l.digit.push_back(*p - '0');
        ++p;
    }
    const char* e = std::strchr(text, 'e');
    std::from_chars(e + (e[1] == '+' ? 2 : 1), r.ptr, l.E);
    return l;
}

Leading exact_leading(double a, int count) {
    Leading l{std::vector<int>(static_cast<std::size_t>(count), -1), 0};
    l.E = exact_leading_digits(a, l.digit.data(), count);
    return l;
}

void expect_same_leading(double a) {
    for (int count : {12, EXACT_LEADING_MAX}) {
        Leading want = library_leading(a, count);
        Leading got = exact_leading(a, count);
        ASSERT_EQ(got.E, want.E) << std::hexfloat << a << " count " << count;
        ASSERT_EQ(got.digit, want.digit) << std::hexfloat << a << " count " << count;
    }
}

// Doubles where the expansion is long, short, or next to a power of ten.
std::vector<double> leading_edge_values() {
    std::vector<double> v = {std::numeric_limits<double>::denorm_min(),
                             std::numeric_limits<double>::min(),
                             std::numeric_limits<double>::max(),
                             REAL_MIN,
                             REAL_MAX,
                             1.0,
                             0.1,
                             0.3,
                             0.5,
                             2.5,
                             9.999999999995,
                             999999999999.5,
                             123456789012.0,
                             0x1.fffffffffffffp-1,
                             0x1p-1074 * 3};
    for (int k = -320; k <= 308; ++k) {
        double p = std::pow(10.0, k);
        if (p == 0.0 || !std::isfinite(p)) continue;
        v.push_back(p);
        v.push_back(std::nextafter(p, 0.0));
        v.push_back(std::nextafter(p, INFINITY));
    }
    return v;
}

TEST(ExactLeadingDigits, EdgeValuesMatchTheLibrarysExactExpansion) {
    for (double a : leading_edge_values()) ASSERT_NO_FATAL_FAILURE(expect_same_leading(a));
}

TEST(ExactLeadingDigits, RandomDoublesMatchTheLibrarysExactExpansion) {
    std::mt19937_64 rng(20261223);
    int checked = 0;
    while (checked < 20000) {
        std::uint64_t bits = rng() & ~(std::uint64_t{1} << 63);
        // Half of them where the programs' numbers live, 2^-60 to 2^60.
        if (checked % 2 == 0)
            bits = (bits & ((std::uint64_t{1} << 52) - 1)) |
                   (std::uint64_t{1023 - 60 + rng() % 121} << 52);
        double a;
        std::memcpy(&a, &bits, sizeof a);
        if (!std::isfinite(a) || a == 0.0) continue;
        ASSERT_NO_FATAL_FAILURE(expect_same_leading(a));
        ++checked;
    }
}

// The library's reading of D * 10^exponent, written as "De<exponent>".
double library_value(const std::string& digits, int exponent) {
    std::string text = digits + "e" + std::to_string(exponent);
    double v = -1.0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    EXPECT_TRUE(r.ec == std::errc() && r.ptr == text.data() + text.size()) << text;
    return v;
}

void expect_same_value(const std::string& digits, int exponent) {
    double want = library_value(digits, exponent);
    double got = -1.0;
    ASSERT_TRUE(exact_decimal_value(digits, exponent, &got)) << digits << "e" << exponent;
    ASSERT_EQ(double_bits(got), double_bits(want))
        << digits << "e" << exponent << ": " << std::hexfloat << got << ", library " << want;
}

TEST(ExactDecimalValue, TypedNumbersMatchTheLibrary) {
    struct Case {
        const char* digits;
        int exponent;
    };
    const Case cases[] = {
        {"0", 0},
        {"000", -63},
        {"1", 0},
        {"3", -1},
        {"35", 1},
        {"12", -1},
        {"5", -1},
        {"15", -1},
        {"1", -126},
        {"9", 63},
        {"17976931348623157", 292 - 160},
        {"22250738585072014", -160},
        {"9999999999999999999999999999999999999999999999999999999999999999", 63},
        {"0000000000000000000000000000000000000000000000000000000000000001", -126},
        {"3402823669209384634633746074317682114", -37},   // just under 2^127
        {"29387358770557187699218413430556141945", -76},  // near 2^-128
    };
    for (const Case& c : cases) ASSERT_NO_FATAL_FAILURE(expect_same_value(c.digits, c.exponent));
}

TEST(ExactDecimalValue, RandomDigitsMatchTheLibrary) {
    std::mt19937_64 rng(1223);
    for (int i = 0; i < 50000; ++i) {
        int n = 1 + static_cast<int>(rng() % EXACT_DIGITS_MAX);
        std::string digits;
        for (int k = 0; k < n; ++k) digits += static_cast<char>('0' + rng() % 10);
        int exponent = static_cast<int>(rng() % (2 * EXACT_EXPONENT_MAX + 1)) - EXACT_EXPONENT_MAX;
        ASSERT_NO_FATAL_FAILURE(expect_same_value(digits, exponent));
    }
}

// The hard cases of rounding: the exact midpoint of two neighbouring doubles
// (a tie, to the even one) and decimals a unit of the last digit either side
// of it.  The midpoint is written out from a long double, which holds it
// exactly.
TEST(ExactDecimalValue, MidpointsAndTheirNeighboursMatchTheLibrary) {
    std::mt19937_64 rng(852);
    int checked = 0;
    while (checked < 5000) {
        std::uint64_t bits = (rng() & ((std::uint64_t{1} << 52) - 1)) |
                             (std::uint64_t{1023 - 30 + rng() % 80} << 52);
        double d;
        std::memcpy(&d, &bits, sizeof d);
        long double mid =
            (static_cast<long double>(d) + static_cast<long double>(std::nextafter(d, INFINITY))) /
            2;
        char text[200];
        auto r = std::to_chars(text, text + sizeof text, mid, std::chars_format::scientific,
                               EXACT_DIGITS_MAX - 2);
        std::string s(text, r.ptr);
        std::size_t e = s.find('e');
        std::string digits = s.substr(0, 1) + s.substr(2, e - 2);
        int exponent = std::stoi(s.substr(e + 1)) - (EXACT_DIGITS_MAX - 2);
        std::size_t last = digits.find_last_not_of('0');
        if (last + 1 >= digits.size()) continue;  // more digits than the text holds: not exact
        ASSERT_NO_FATAL_FAILURE(expect_same_value(digits, exponent));
        std::string above = digits;
        above.back() = '1';
        ASSERT_NO_FATAL_FAILURE(expect_same_value(above, exponent));
        // A tenth of the last digit's unit below: its last non-zero digit
        // one less, and a 9 behind it.
        std::string below = digits.substr(0, last + 1);
        below.back() -= 1;
        below += "9";
        ASSERT_NO_FATAL_FAILURE(
            expect_same_value(below, exponent + static_cast<int>(digits.size() - below.size())));
        ++checked;
    }
}

TEST(ExactDecimalValue, RefusesWhatLiesOutsideItsBounds) {
    const double untouched = 7.25;
    struct Case {
        std::string digits;
        int exponent;
    };
    const Case cases[] = {
        {"", 0},
        {std::string(EXACT_DIGITS_MAX + 1, '1'), 0},
        {"1", EXACT_EXPONENT_MAX + 1},
        {"1", -EXACT_EXPONENT_MAX - 1},
        {"1.5", 0},
        {"1e5", 0},
    };
    for (const Case& c : cases) {
        double v = untouched;
        EXPECT_FALSE(exact_decimal_value(c.digits, c.exponent, &v))
            << c.digits << " e" << c.exponent;
        EXPECT_EQ(v, untouched);
    }
    // The largest inputs it takes.
    ASSERT_NO_FATAL_FAILURE(
        expect_same_value(std::string(EXACT_DIGITS_MAX, '9'), EXACT_EXPONENT_MAX));
    ASSERT_NO_FATAL_FAILURE(
        expect_same_value(std::string(EXACT_DIGITS_MAX, '9'), -EXACT_EXPONENT_MAX));
    ASSERT_NO_FATAL_FAILURE(expect_same_value("1", -EXACT_EXPONENT_MAX));
}

}  // namespace
