// The checked real arithmetic: the range of the real type on every operation
// and the codes of its failures.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "runtime/real.h"

namespace {

// Operands the compiler cannot see through.
volatile double zero = 0.0, one = 1.0, big = 1e38, tiny = 1e-30;

TEST(Real, FailuresStopWithTheirCodes) {
    struct Case {
        const char* what;
        std::function<void()> op;
        int code;
    } cases[] = {
        {"division by zero", [] { (void)(Real(one) / Real(zero)); }, 200},
        {"zero divided by zero", [] { (void)(Real(zero) / Real(zero)); }, 200},
        {"sum above the largest Real", [] { (void)(Real(big) + Real(big)); }, 205},
        {"difference below minus the largest Real", [] { (void)(Real(-big) - Real(big)); }, 205},
        {"product above the largest Real", [] { (void)(Real(big) * Real(2.0)); }, 205},
        {"quotient above the largest Real", [] { (void)(Real(big) / Real(0.5)); }, 205},
        {"exp of 127 ln 2", [] { (void)exp(Real(EXP_LIMIT)); }, 205},
        {"exp of -127 ln 2", [] { (void)exp(Real(-EXP_LIMIT)); }, 205},
        {"power whose exponent reaches the limit", [] { (void)pow(Real(2.0), Real(127.0)); }, 205},
        {"power of a small value, on the small side", [] { (void)pow(Real(0.5), Real(127.0)); },
         205},
        {"power whose exponent passes the largest Real", [] { (void)pow(Real(big), Real(big)); },
         205},
        {"power just under the exponent's limit, above the largest Real",
         [] { (void)pow(Real(2.0), Real(127.0 - 6e-13)); }, 205},
        {"ln of zero", [] { (void)ln(Real(zero)); }, 207},
        {"ln of a negative value", [] { (void)ln(Real(-one)); }, 207},
        {"power of zero", [] { (void)pow(Real(zero), Real(2.0)); }, 207},
        {"power of a negative value", [] { (void)pow(Real(-8.0), Real(1.0 / 3)); }, 207},
        {"square root of a negative value", [] { (void)sqrt(Real(-tiny)); }, 207},
    };
    for (const Case& c : cases)
        EXPECT_EXIT(c.op(), ::testing::ExitedWithCode(c.code), "") << c.what;
}

TEST(Real, ResultsWithinRangeAreExactDoubles) {
    EXPECT_EQ((Real(0.1) + Real(0.2)).v, 0.1 + 0.2);
    EXPECT_EQ((Real(1.0) / Real(3.0)).v, 1.0 / 3.0);
    EXPECT_EQ(pow(Real(8.0), Real(1.0 / 3)).v, std::exp(1.0 / 3 * std::log(8.0)));
    EXPECT_EQ(sqrt(Real(zero)).v, 0.0);
    // Just inside the exponential's range, on both sides.
    // (just above that, e^x exceeds the largest Real all the same).
    EXPECT_EQ(exp(Real(88.0)).v, std::exp(88.0));
    EXPECT_EQ(exp(Real(-std::nextafter(EXP_LIMIT, 0.0))).v,
              std::exp(-std::nextafter(EXP_LIMIT, 0.0)));
    // The largest Real itself is a result.
    EXPECT_EQ((Real(REAL_MAX) * Real(one)).v, REAL_MAX);
    // Sine, cosine and arc tangent never fail.
    EXPECT_EQ(atan(Real(big)).v, std::atan(1e38));
    EXPECT_EQ(cos(Real(zero)).v, 1.0);
}

// A power is exp(a * ln x) with each step checked; its one test of the usual
// exponent changes no value.  Exponents on both sides of that test's bounds
// (88 and the smallest Real) and at them.
TEST(Real, PowerIsTheExponentialOfItsProduct) {
    const double exponents[] = {0.0,  1e-40, 1e-30, -1e-30, 1.0,    -1.0,
                                87.9, 88.0,  -88.0, 88.01,  -88.01, 88.0296};
    for (const double y : exponents) {
        for (const double x : {2.0, 0.5, 1e-30, 1.0, 1.0 + 0x1p-52}) {
            // a chosen so that a * ln x comes near y (x = 1 gives 0 whatever a is).
            const double a = x == 1.0 ? y : y / std::log(x);
            if (std::fabs(a * std::log(x)) >= EXP_LIMIT) continue;
            SCOPED_TRACE(testing::Message() << "x " << x << ", a " << a);
            EXPECT_EQ(pow(Real(x), Real(a)).v, exp(Real(a) * ln(Real(x))).v);
        }
    }
    EXPECT_EQ(pow(Real(1.0), Real(5.0)).v, 1.0);
}

TEST(Real, ResultsBelowTheSmallestRealBecomeZero) {
    EXPECT_EQ((Real(tiny) * Real(tiny)).v, 0.0);
    EXPECT_EQ((Real(-tiny) * Real(tiny)).v, 0.0);
    EXPECT_EQ((Real(tiny) / Real(1e10)).v, 0.0);
    EXPECT_EQ((Real(REAL_MIN) * Real(one)).v, REAL_MIN);
    EXPECT_EQ((Real(REAL_MIN) * Real(0.5)).v, 0.0);
    EXPECT_EQ(exp(Real(-88.0)).v, std::exp(-88.0));  // 6e-39: still a Real
}

}  // namespace
