// The fixed-point text of the screen and the report (runtime/number_format.h).
#include "runtime/number_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "runtime/real.h"

namespace {

std::string fixed(double value, int width, int decimals) {
    char out[FIXED_TEXT_MAX];
    int n = format_fixed(out, value, width, decimals);
    return std::string(out, static_cast<std::size_t>(n));
}

std::string integer(std::int32_t value, int width) {
    char out[FIXED_TEXT_MAX];
    int n = format_integer(out, value, width);
    return std::string(out, static_cast<std::size_t>(n));
}

struct FixedCase {
    double value;
    int width;
    int decimals;
    const char* text;
};

// Expected texts worked out from the exact decimal expansion of each double
// (shown in the comments where it is not the literal itself).
const FixedCase kFixedCases[] = {
    // Half away from zero at the last printed place.
    {2.5, 1, 0, "3"},
    {-2.5, 1, 0, "-3"},
    {1.5, 1, 0, "2"},
    {12.5, 4, 0, "  13"},
    {0.125, 0, 2, "0.13"},  // exact in binary: a true half rounds up
    {0.5, 0, 0, "1"},
    {-0.5, 2, 0, "-1"},
    {0.6, 0, 0, "1"},  // k = 0: digit 1 decides, the carry makes the 1
    {0.4999, 0, 0, "0"},
    {0.006, 0, 2, "0.01"},
    {0.004, 0, 2, "0.00"},
    {0.0006, 0, 2, "0.00"},  // k < 0: nothing kept
    // The exact binary value decides, not the literal.
    {9.995, 0, 2, "9.99"},            // 9.99499999999999921840...
    {2.675, 0, 2, "2.67"},            // 2.67499999999999982236...
    {1.005, 0, 2, "1.00"},            // 1.00499999999999989341...
    {0.05, 0, 1, "0.1"},              // 0.05000000000000000277...
    {0.15, 0, 1, "0.1"},              // 0.14999999999999999444...
    {0.45, 0, 1, "0.5"},              // 0.45000000000000001110...
    {5e-12, 0, 11, "0.00000000000"},  // 4.99999999999999980...e-12
    {1e-11, 0, 11, "0.00000000001"},
    // Carries through nines, raising the power of ten.
    {999.9996, 0, 3, "1000.000"},
    {99999999999.5, 0, 0, "100000000000"},
    {9999999999.95, 0, 1, "10000000000.0"},
    // Sign: kept when everything rounds to zero; -0 is not negative.
    {-1e-10, 5, 2, "-0.00"},
    {1e-10, 5, 2, " 0.00"},
    {-9.9999999999e-5, 0, 3, "-0.000"},
    {-0.0, 3, 1, "0.0"},
    {0.0, 4, 3, "0.000"},
    {0.0, 0, 0, "0"},
    // Widths: pad in front, never cut.
    {123.456, 5, 2, "123.46"},
    {7.0, 5, 2, " 7.00"},
    {0.033, 6, 3, " 0.033"},
    {-0.033, 8, 4, " -0.0330"},
    {3.14159, 10, 5, "   3.14159"},
    {-1234.5678, 10, 2, "  -1234.57"},
    {123456.789, 10, 0, "    123457"},
    {-123456.789, 10, 1, " -123456.8"},
    {1e-5, 0, 7, "0.0000100"},
    // At most 11 significant digits; zeros behind them.
    {123456789.123, 0, 7, "123456789.1200000"},
    {1.0 / 3.0, 0, 11, "0.33333333333"},
    {2.0 / 3.0, 10, 11, "0.66666666667"},
    {0.1, 0, 11, "0.10000000000"},
    {0.3, 0, 11, "0.30000000000"},  // 0.29999999999999998889...
    // Decimals beyond the range count as 11 and 0.
    {0.1, 0, 20, "0.10000000000"},
    {2.5, 0, -3, "3"},
    // Large and small magnitudes.
    {1e20, 0, 2, "100000000000000000000.00"},
    {6.02214076e23, 0, 3, "602214076000000000000000.000"},
    {1e38, 0, 2, "100000000000000000000000000000000000000.00"},  // 9999999999999999774...e37
    {REAL_MAX, 0, 2, "170141183460000000000000000000000000000.00"},
    {-REAL_MAX, 0, 0, "-170141183460000000000000000000000000000"},
    {REAL_MIN, 0, 11, "0.00000000000"},
    {std::numeric_limits<double>::denorm_min(), 0, 11, "0.00000000000"},
    // Exact digits 158024306444999999999999999245...: correctly rounded to
    // 25 digits this reads 1.580243064450000000000000e34, whose twelfth digit
    // would wrongly round up.
    {1.58024306445e34, 0, 0, "15802430644000000000000000000000000"},
};

TEST(FormatFixed, ExactDigitsCutAndRounded) {
    for (const FixedCase& c : kFixedCases) {
        EXPECT_EQ(fixed(c.value, c.width, c.decimals), c.text)
            << c.value << " width " << c.width << " decimals " << c.decimals;
    }
}

TEST(FormatFixed, WidthsPadInFrontUpToTheScreenWidth) {
    // -1.25 with two decimals takes five characters: widths up to 5 add nothing.
    for (int width = 0; width <= 10; ++width) {
        std::string blanks(static_cast<std::size_t>(width > 5 ? width - 5 : 0), ' ');
        EXPECT_EQ(fixed(-1.25, width, 2), blanks + "-1.25") << width;
    }
    EXPECT_EQ(fixed(1.0, 200, 0), std::string(FIELD_WIDTH_MAX - 1, ' ') + "1");
}

TEST(FormatFixed, OutsideTheRealRangeIsAnOverflow) {
    EXPECT_EXIT(fixed(1e39, 0, 0), testing::ExitedWithCode(205), "");
    EXPECT_EXIT(fixed(-std::numeric_limits<double>::infinity(), 0, 0), testing::ExitedWithCode(205),
                "");
    EXPECT_EXIT(fixed(std::nan(""), 0, 0), testing::ExitedWithCode(205), "");
}

TEST(FormatInteger, SignDigitsAndPadding) {
    struct Case {
        std::int32_t value;
        int width;
        const char* text;
    };
    const Case cases[] = {
        {0, 0, "0"},
        {5, 0, "5"},
        {-5, 4, "  -5"},
        {-1, 1, "-1"},
        {123, 2, "123"},
        {7, 10, "         7"},
        {1000000, 3, "1000000"},
        {INT32_MAX, 11, " 2147483647"},
        {INT32_MIN, 0, "-2147483648"},
        {-300, -4, "-300"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(integer(c.value, c.width), c.text) << c.value << " width " << c.width;
    EXPECT_EQ(integer(42, 200), std::string(FIELD_WIDTH_MAX - 2, ' ') + "42");
}

}  // namespace
