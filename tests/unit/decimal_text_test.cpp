// The plain decimal texts of plot-report: known texts, and on wide ranges of
// doubles the standard library's to_chars and from_chars as the reference.
// The test is built twice, once with the standard library path and once with
// the portable path (printf and strtod), so that both are held to the same
// texts and values.
#include "runtime/decimal_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

namespace {

// The text is cut by the returned length, so no terminating zero is needed, and a refused input
// gives a length of 0, seen by the tests as "".
std::string fixed(double v, int decimals) {
    char out[DECIMAL_TEXT_MAX];
    return std::string(out, static_cast<std::size_t>(decimal_fixed(out, v, decimals)));
}

std::string shortest(double v) {
    char out[DECIMAL_TEXT_MAX];
    return std::string(out, static_cast<std::size_t>(decimal_shortest(out, v)));
}

// to_chars writes no terminating zero either; r.ptr marks where the text ends.
std::string library_fixed(double v, int decimals) {
    char out[DECIMAL_TEXT_MAX];
    auto r = std::to_chars(out, out + sizeof out, v, std::chars_format::fixed, decimals);
    return std::string(out, r.ptr);
}

std::string library_shortest(double v) {
    char out[DECIMAL_TEXT_MAX];
    auto r = std::to_chars(out, out + sizeof out, v);
    return std::string(out, r.ptr);
}

TEST(DecimalText, KnownTexts) {
    EXPECT_EQ(fixed(0.125, 2), "0.12");  // a tie goes to the even digit
    // 0.375 is exact in binary, so it lies midway between 0.37 and 0.38, and the even 8 wins, here
    // upwards.
    EXPECT_EQ(fixed(0.375, 2), "0.38");
    EXPECT_EQ(fixed(2.5, 0), "2");
    EXPECT_EQ(fixed(-1234.5678, 3), "-1234.568");
    EXPECT_EQ(fixed(1e22, 1), "10000000000000000000000.0");
    // The largest double is about 1.8e308: 309 digits, and with 0 decimals no point follows them.
    EXPECT_EQ(fixed(std::numeric_limits<double>::max(), 0).size(), 309u);
    EXPECT_EQ(fixed(NAN, 2), "");
    EXPECT_EQ(fixed(1.0, DECIMAL_DECIMALS_MAX + 1), "");

    EXPECT_EQ(shortest(100), "100");
    EXPECT_EQ(shortest(1e12), "1e+12");
    // Plain takes 12 characters, 1.23456789012e+11 takes 16. For 1e12 it is 13 against 5, so the
    // exponent form wins there.
    EXPECT_EQ(shortest(123456789012.0), "123456789012");
    EXPECT_EQ(shortest(1e308), "1e+308");
    EXPECT_EQ(shortest(-0.0), "-0");
    EXPECT_EQ(shortest(0.1), "0.1");
    EXPECT_EQ(shortest(0.001), "0.001");  // as long as 1e-03: plain
    EXPECT_EQ(shortest(0.0001), "1e-04");
    EXPECT_EQ(shortest(3497319830230459904.0),
              "3497319830230459904");  // exact digits of a whole number
    EXPECT_EQ(shortest(5e-324), "5e-324");
    EXPECT_EQ(shortest(INFINITY), "");
}

TEST(DecimalText, WideRangesMatchTheLibrary) {
    std::mt19937_64 random(852);
    for (int k = 0; k < 20000; ++k) {
        // Every exponent of a double, and short decimals as a report holds.
        double v = std::bit_cast<double>(random() & 0xFFEFFFFFFFFFFFFFull);
        // The cast to a signed type comes before the subtraction, which would otherwise wrap for
        // draws below 1000000. d runs from -1000 to 999.999 in steps of 0.001.
        double d =
            static_cast<double>(static_cast<std::int64_t>(random() % 2000000) - 1000000) / 1000.0;
        // v is finite: its mask clears the lowest exponent bit, so the field cannot be 2047, the
        // one of inf and NaN. The third value scales d by 2^-100 to 2^99.
        for (double x : {v, d, std::ldexp(d, static_cast<int>(random() % 200) - 100)}) {
            ASSERT_EQ(shortest(x), library_shortest(x)) << x;
            int decimals = static_cast<int>(random() % 12);
            // Below 1e30 a fixed text has at most 43 characters: a sign, 30 digits, the point and
            // 11 decimals.
            if (std::fabs(x) < 1e30) {
                ASSERT_EQ(fixed(x, decimals), library_fixed(x, decimals)) << x;
            }
        }
    }
}

TEST(DecimalValue, ReadsPlainDecimalsAsTheLibraryDoes) {
    const char* words[] = {
        "0",
        "-0",
        "12.5",
        "-0.000001",
        "68.56",
        "0.1",
        "1234567890.123456789",
        "0.30000000000000004",
        "179769313486231570814527423731704356798070567525844996598917476803157260780028538760589558632766878171540458953514382464234321326889464182768467546703537516986049910576551282076245490090389328944075868508455133942304583236903222948165808559332123348274797826204144723168738177180919299881250404026184124858368",
        "0.0000000000000000000000000000000000000000000000000000001"};
    for (const char* w : words) {
        double got = 7, want = 0;
        std::string_view s(w);
        auto r = std::from_chars(s.data(), s.data() + s.size(), want, std::chars_format::fixed);
        ASSERT_EQ(r.ec, std::errc()) << w;
        ASSERT_TRUE(decimal_value(s, &got)) << w;
        // Compared as bits because -0 == 0 holds for doubles, and the word "-0" must keep its
        // sign.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(got), std::bit_cast<std::uint64_t>(want)) << w;
    }
    std::mt19937_64 random(1852);
    for (int k = 0; k < 20000; ++k) {
        double x = std::bit_cast<double>(random() & 0x7FEFFFFFFFFFFFFFull);
        // A skipped draw still counts in k, so only about a tenth of the 20000 are checked.
        if (x < 1e-30 || x > 1e30) continue;
        std::string text = library_fixed(x, static_cast<int>(random() % 40));
        double got = 0, want = 0;
        // The reference is the text read back, not x: with few decimals a small x becomes 0.00.
        std::from_chars(text.data(), text.data() + text.size(), want, std::chars_format::fixed);
        ASSERT_TRUE(decimal_value(text, &got)) << text;
        ASSERT_EQ(got, want) << text;
    }
}

TEST(DecimalValue, RefusesOtherFormsAndLeavesTheValue) {
    // This is 1e309, plain in form but above the largest double, so it is refused for its size.
    const std::string beyond = "1" + std::string(309, '0');
    const std::string_view words[] = {"",   "-",  ".5",   "5.",  "+1",  "1e5",
                                      " 1", "1 ", "0x10", "inf", "1,5", beyond};
    for (std::string_view w : words) {
        // The 7 shows whether a refused word wrote to v.
        double v = 7;
        EXPECT_FALSE(decimal_value(w, &v)) << w;
        EXPECT_EQ(v, 7) << w;
    }
}

}  // namespace
