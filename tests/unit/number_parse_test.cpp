// The syntax of typed numbers (runtime/number_parse.h).
#include "runtime/number_parse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/real.h"

namespace {

struct RealCase {
    const char* word;
    double value;  // the compiler's correctly rounded reading of the literal
};

const RealCase kAcceptedReals[] = {
    {"5", 5.0},
    {"+7", 7.0},
    {"7.", 7.0},
    {".5", 0.5},
    {".25", 0.25},
    {"5.25", 5.25},
    {"-2.5", -2.5},
    {"2E-1", 0.2},
    {"1e+2", 100.0},
    {"0.1", 0.1},
    {"-0.033", -0.033},
    {"12.5e3", 12500.0},
    {"1.23456789012345678901234567890", 1.23456789012345678901234567890},
    {"0000000000000000000000000000000000000000000000000000000000000001", 1.0},  // 64 characters
    // A lone point, with or without an exponent, is a mantissa of value 0.
    {".", 0.0},
    {"-.", 0.0},
    {".e5", 0.0},
    {"-0", 0.0},
    {"0e-63", 0.0},
    // Exponent limits, in either integer form; 10^63 itself is beyond the
    // range, so the mantissas bring the values back into it.
    {"1e-63", 0.0},
    {"1e38", 1e38},
    {"0.000000000000000000000000001e63", 1e36},
    {"-.000000000000000000000000001E63", -1e36},
    {".000000000000000000000000001e$3F", 1e36},
    {"100000000000000000000000000000000000000000000000000000e-63", 1e-10},
    {"100000000000000000000000000000000000000000000000000000e-$3f", 1e-10},
    {"1e0000000000000000000000000036", 1e36},
    {"1e$FFFFFFFF", 0.1},  // the pattern of -1
    {"1e+$0", 1.0},
    // Range: REAL_MAX itself passes, below REAL_MIN reads as 0.
    {"170141183460314489226776631181521715200", REAL_MAX},
    {"-1.7014118346031e38", -1.7014118346031e38},
    {"2.9387358770557188e-39", REAL_MIN},
    {"2.93873587705571e-39", 0.0},
    {"1e-50", 0.0},
    {"-1e-50", 0.0},
};

TEST(ParseReal, AcceptedWordsAndTheirValues) {
    for (const RealCase& c : kAcceptedReals) {
        double value = -999.0;
        ASSERT_TRUE(parse_real(c.word, &value)) << c.word;
        EXPECT_EQ(value, c.value) << c.word;
        // A zero is always a positive zero.
        EXPECT_EQ(std::signbit(value), c.value < 0.0) << c.word;
    }
}

TEST(ParseReal, RejectedWordsLeaveTheValueAlone) {
    const char* const rejected[] = {
        "", "-", "+", "++1", "+-1", "1,5", "12a", "e5", "E", "-e5", "1e", "1e+", "1e-", "1e$",
        "1e64", "1e$40", "1e100000000000",
        // Exponents beyond 63 even where the value would be in range.
        "0.0000000000000000000000000001e64",
        "100000000000000000000000000000000000000000000000000000e-64", "1e63",
        "1e$3F",  // 10^63 is beyond the range
        "1e6.5", "1e3e", "1e5 ", "1.2.3", "..", "5..", "$10", "-$10", "0x10", " 5", "5 ", "inf",
        "nan", "1d5", "2e38", "1.8e38", "1.7014118346032e38", "-1.7014118346032e38",
        "00000000000000000000000000000000000000000000000000000000000000001",  // 65 characters
    };
    for (const char* word : rejected) {
        double value = 42.0;
        EXPECT_FALSE(parse_real(word, &value)) << '"' << word << '"';
        EXPECT_EQ(value, 42.0) << word;
    }
}

TEST(ParseReal, OnlyTheGivenCharactersCount) {
    // The caller's word is a view into the line: what follows it is not read.
    std::string_view line = "3.5 12";
    double value = 0.0;
    ASSERT_TRUE(parse_real(line.substr(0, 3), &value));
    EXPECT_EQ(value, 3.5);
    EXPECT_FALSE(parse_real(std::string_view("7\0", 2), &value));
}

TEST(ParseInteger, AcceptedWordsAndTheirValues) {
    struct Case {
        const char* word;
        std::int32_t value;
    };
    const Case cases[] = {
        {"0", 0},
        {"-0", 0},
        {"7", 7},
        {"+7", 7},
        {"-5", -5},
        {"300", 300},
        {"000000000000000000000000000007", 7},
        {"2147483647", INT32_MAX},
        {"-2147483648", INT32_MIN},
        {"$1F", 31},
        {"$1f", 31},
        {"+$a", 10},
        {"-$10", -16},
        {"$7FFFFFFF", INT32_MAX},
        {"$80000000", INT32_MIN},
        {"-$80000000", INT32_MIN},
        {"$FFFFFFFF", -1},
        {"-$FFFFFFFF", 1},
        {"$00000000000000000001", 1},
    };
    for (const Case& c : cases) {
        std::int32_t value = 12345;
        ASSERT_TRUE(parse_integer(c.word, &value)) << c.word;
        EXPECT_EQ(value, c.value) << c.word;
    }
}

TEST(ParseInteger, RejectedWordsLeaveTheValueAlone) {
    const char* const rejected[] = {
        "",
        "+",
        "-",
        "$",
        "-$",
        "+-1",
        "--1",
        "$-1",
        "1$",
        "$$1",
        "2147483648",
        "-2147483649",
        "99999999999999999999",
        "$100000000",
        "$G",
        "$1g",
        "12.5",
        "1e3",
        "0x10",
        " 5",
        "5 ",
        "1,5",
    };
    for (const char* word : rejected) {
        std::int32_t value = 12345;
        EXPECT_FALSE(parse_integer(word, &value)) << '"' << word << '"';
        EXPECT_EQ(value, 12345) << word;
    }
}

}  // namespace
