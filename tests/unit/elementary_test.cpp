// The project's own elementary functions (runtime/elementary.h): the C library's
// results to within 1 ulp over wide ranges of arguments, exact results where
// the value is known, and the special arguments: the large ones of sine and
// cosine, the tiny ones, the infinities and NaN.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <utility>
#include <vector>

#include "runtime/elementary.h"

namespace {

using Fn = double (*)(double);
struct Pair {
    const char* name;
    Fn own;
    Fn c_library;
};
const Pair SIN{"sin", kt_sin, [](double x) { return std::sin(x); }};
const Pair COS{"cos", kt_cos, [](double x) { return std::cos(x); }};
const Pair ATAN{"atan", kt_atan, [](double x) { return std::atan(x); }};
const Pair EXP{"exp", kt_exp, [](double x) { return std::exp(x); }};
const Pair LOG{"log", kt_log, [](double x) { return std::log(x); }};

std::uint64_t bits(double x) { return __builtin_bit_cast(std::uint64_t, x); }

// The doubles in their order on a line of integers (-0 and 0 both at 0), so
// that the distance of two of them in ulps is a difference.
std::int64_t ordinal(double x) {
    auto b = static_cast<std::int64_t>(bits(x) & ~(std::uint64_t(1) << 63));
    return std::signbit(x) ? -b : b;
}

std::int64_t ulps(double a, double b) {
    std::int64_t d = ordinal(a) - ordinal(b);
    return d < 0 ? -d : d;
}

std::string hex(double x) {
    char s[40];
    std::snprintf(s, sizeof s, "%a", x);
    return s;
}

// Arguments drawn the same way on every run: uniformly from [lo, hi], or
// with a uniformly drawn binary exponent from lo to hi (every magnitude as
// often as every other) and a random sign when signed.
struct Range {
    const char* what;
    bool by_exponent;
    double lo, hi;
    bool signed_;
};

double draw(std::mt19937_64& gen, const Range& r) {
    if (!r.by_exponent) return std::uniform_real_distribution<double>(r.lo, r.hi)(gen);
    double e = std::uniform_real_distribution<double>(r.lo, r.hi)(gen);
    double x = std::exp2(e);
    if (r.signed_ && (gen() & 1)) x = -x;
    return x;
}

TEST(Elementary, WithinOneUlpOfTheCLibraryOverWideRanges) {
    const double limit = 127.0 * 0.69314718055994530942;  // the exponentials real.h takes
    struct Case {
        Pair fn;
        Range range;
        int min_same_percent;  // of the results bit for bit the C library's
    } cases[] = {
        {SIN, {"-10..10", false, -10.0, 10.0, false}, 95},
        {SIN, {"-1e6..1e6 (medium reduction)", false, -1e6, 1e6, false}, 95},
        {SIN, {"2^-30..2^1023 both signs (large reduction too)", true, -30.0, 1023.0, true}, 95},
        {COS, {"-10..10", false, -10.0, 10.0, false}, 95},
        {COS, {"-1e6..1e6 (medium reduction)", false, -1e6, 1e6, false}, 95},
        {COS, {"2^-30..2^1023 both signs (large reduction too)", true, -30.0, 1023.0, true}, 95},
        {ATAN, {"-3..3 (every reduction interval)", false, -3.0, 3.0, false}, 90},
        {ATAN, {"2^-40..2^80 both signs", true, -40.0, 80.0, true}, 90},
        {EXP, {"within +-127 ln 2", false, -limit, limit, false}, 99},
        {EXP, {"-745..709 (to the subnormal results)", false, -745.0, 709.0, false}, 99},
        {EXP, {"2^-60..2^-1 both signs", true, -60.0, -1.0, true}, 99},
        {LOG, {"0.93..1.07 (the way near 1)", false, 0.93, 1.07, false}, 99},
        {LOG, {"0..100", false, 0.0, 100.0, false}, 99},
        {LOG, {"2^-1074..2^1023 (subnormal arguments too)", true, -1074.0, 1023.0, false}, 99},
    };
    constexpr int DRAWS = 200000;
    for (const Case& c : cases) {
        std::mt19937_64 gen(12345);
        std::int64_t worst = 0;
        double worst_x = 0.0;
        int same = 0;
        for (int i = 0; i < DRAWS; ++i) {
            double x = draw(gen, c.range);
            double own = c.fn.own(x), lib = c.fn.c_library(x);
            std::int64_t d = ulps(own, lib);
            if (d == 0) ++same;
            if (d > worst) {
                worst = d;
                worst_x = x;
            }
        }
        SCOPED_TRACE(std::string(c.fn.name) + " over " + c.range.what);
        EXPECT_LE(worst, 1) << "at " << hex(worst_x) << ": " << hex(c.fn.own(worst_x))
                            << " against " << hex(c.fn.c_library(worst_x));
        // The two differ in the last bit for the few arguments one of them
        // does not round correctly; a constant or a step written wrong shows
        // as a 1-ulp bias in many more.
        EXPECT_GE(same, DRAWS / 100 * c.min_same_percent) << same << " of " << DRAWS << " the same";
    }
}

TEST(Elementary, ExactWhereTheResultIsKnown) {
    const double inf = std::numeric_limits<double>::infinity();
    const double pi = 0x1.921fb54442d18p1;  // the double nearest pi
    struct Case {
        const char* what;
        Fn fn;
        double x;
        double expected;  // compared bit for bit: the sign of a zero counts
    } cases[] = {
        {"sin 0", kt_sin, 0.0, 0.0},
        {"sin -0", kt_sin, -0.0, -0.0},
        {"cos 0", kt_cos, 0.0, 1.0},
        {"cos -0", kt_cos, -0.0, 1.0},
        {"atan 0", kt_atan, 0.0, 0.0},
        {"atan -0", kt_atan, -0.0, -0.0},
        {"exp 0", kt_exp, 0.0, 1.0},
        {"exp -0", kt_exp, -0.0, 1.0},
        {"log 1", kt_log, 1.0, 0.0},
        // The correctly rounded values of well-known constants.
        {"atan 1 = pi/4", kt_atan, 1.0, 0x1.921fb54442d18p-1},
        {"atan -1 = -pi/4", kt_atan, -1.0, -0x1.921fb54442d18p-1},
        {"atan inf = pi/2", kt_atan, inf, 0x1.921fb54442d18p0},
        {"atan -inf = -pi/2", kt_atan, -inf, -0x1.921fb54442d18p0},
        {"atan 1e300 = pi/2", kt_atan, 1e300, 0x1.921fb54442d18p0},
        {"exp 1 = e", kt_exp, 1.0, 0x1.5bf0a8b145769p1},
        {"log 2 = ln 2", kt_log, 2.0, 0x1.62e42fefa39efp-1},
        {"log 10 = ln 10", kt_log, 10.0, 0x1.26bb1bbb55516p1},
        {"sin of the double nearest pi: pi minus that double", kt_sin, pi, 0x1.1a62633145c07p-53},
        {"cos of the double nearest pi", kt_cos, pi, -1.0},
        {"cos of the double nearest 2 pi", kt_cos, 2 * pi, 1.0},
        // Tiny arguments: sine and arc tangent give the argument back,
        // cosine and exponential 1.
        {"sin 2^-30", kt_sin, 0x1p-30, 0x1p-30},
        {"sin -1e-300", kt_sin, -1e-300, -1e-300},
        {"sin of the smallest subnormal", kt_sin, 0x1p-1074, 0x1p-1074},
        {"atan 2^-30", kt_atan, 0x1p-30, 0x1p-30},
        {"atan -1e-300", kt_atan, -1e-300, -1e-300},
        {"atan of the smallest subnormal", kt_atan, -0x1p-1074, -0x1p-1074},
        {"cos 2^-28", kt_cos, 0x1p-28, 1.0},
        {"cos -1e-300", kt_cos, -1e-300, 1.0},
        {"exp 2^-60", kt_exp, 0x1p-60, 1.0},
        {"exp -2^-60", kt_exp, -0x1p-60, 1.0},
        {"exp of the smallest subnormal", kt_exp, 0x1p-1074, 1.0},
        // Outside the domains: inf, 0 and -inf.
        {"exp inf", kt_exp, inf, inf},
        {"exp -inf", kt_exp, -inf, 0.0},
        {"exp 1000 overflows", kt_exp, 1000.0, inf},
        {"exp -1000 underflows", kt_exp, -1000.0, 0.0},
        {"log 0", kt_log, 0.0, -inf},
        {"log -0", kt_log, -0.0, -inf},
        {"log inf", kt_log, inf, inf},
    };
    for (const Case& c : cases)
        EXPECT_EQ(bits(c.fn(c.x)), bits(c.expected))
            << c.what << ": " << hex(c.fn(c.x)) << ", not " << hex(c.expected);
}

TEST(Elementary, NaNWhereThereIsNoValue) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        Fn fn;
        double x;
    } cases[] = {
        {"sin inf", kt_sin, inf},   {"sin -inf", kt_sin, -inf},
        {"sin NaN", kt_sin, nan},   {"cos inf", kt_cos, inf},
        {"cos -inf", kt_cos, -inf}, {"cos NaN", kt_cos, nan},
        {"atan NaN", kt_atan, nan}, {"exp NaN", kt_exp, nan},
        {"log NaN", kt_log, nan},   {"log -1", kt_log, -1.0},
        {"log -inf", kt_log, -inf}, {"log of minus the smallest subnormal", kt_log, -0x1p-1074},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(std::isnan(c.fn(c.x))) << c.what << ": " << hex(c.fn(c.x));
}

TEST(Elementary, SineAndCosineOfLargeArgumentsAndNearMultiplesOfHalfPi) {
    // The correctly rounded sine and cosine, worked out to 2000 bits apart
    // from any C library (mpmath); the functions are within 1 ulp of them.
    // (glibc itself is 8 ulps off the cosine of the hardest argument.)
    struct Case {
        const char* what;
        double x, sin, cos;
    } cases[] = {
        // Near n pi/2, where the reduction cancels most bits.
        {"nearest pi/2", 0x1.921fb54442d18p0, 1.0, 0x1.1a62633145c07p-54},
        {"nearest pi", 0x1.921fb54442d18p1, 0x1.1a62633145c07p-53, -1.0},
        {"nearest 3 pi/2", 0x1.2d97c7f3321d2p2, -1.0, -0x1.a79394c9e8a0ap-53},
        {"nearest 2 pi", 0x1.921fb54442d18p2, -0x1.1a62633145c07p-52, 1.0},
        {"nearest -2 pi", -0x1.921fb54442d18p2, 0x1.1a62633145c07p-52, 1.0},
        {"nearest 2^18 pi", 0x1.921fb54442d18p19, -0x1.1a62633145c07p-35, 1.0},
        {"nearest 2^20 pi/2, the last of the medium reduction", 0x1.921fb54442d18p20,
         -0x1.1a62633145c07p-34, 1.0},
        // The large reduction, with 2/pi to as many bits as it takes.
        {"just above 2^20 pi/2, where the large reduction begins", 0x1.921fcp20,
         0x1.3e479a61836ebp-1, 0x1.910d18d26c0d4p-1},
        {"1e10", 1e10, -0x1.f334c7896a4e3p-2, 0x1.bf098901c931ap-1},
        {"1e22", 1e22, -0x1.b453ab76bf397p-1, 0x1.0be2cef01c8f4p-1},
        {"-1e22", -1e22, 0x1.b453ab76bf397p-1, 0x1.0be2cef01c8f4p-1},
        {"2^1000", 0x1p1000, -0x1.460b8ae1c886ep-3, 0x1.f9785160c8815p-1},
        {"the double closest to a multiple of pi/2", 0x1.6ac5b262ca1ffp849, 1.0,
         -0x1.14ae72e6ba22fp-61},
        {"the largest double", 0x1.fffffffffffffp1023, 0x1.452fc98b34e97p-8, -0x1.fffe62ecfab75p-1},
        {"minus the largest double", -0x1.fffffffffffffp1023, -0x1.452fc98b34e97p-8,
         -0x1.fffe62ecfab75p-1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + " = " + hex(c.x));
        EXPECT_LE(ulps(kt_sin(c.x), c.sin), 1)
            << "sin " << hex(kt_sin(c.x)) << ", not " << hex(c.sin);
        EXPECT_LE(ulps(kt_cos(c.x), c.cos), 1)
            << "cos " << hex(kt_cos(c.x)) << ", not " << hex(c.cos);
    }
}

}  // namespace

// Sine and cosine together are the two functions alone, bit for bit, on
// every path: tiny, within pi/4, each quadrant after the reduction, the
// large reduction, and what has no value.
TEST(Elementary, SineAndCosineTogetherAreEachAlone) {
    std::mt19937_64 gen(20261223);
    std::vector<double> xs = {0.0,
                              -0.0,
                              0x1p-30,
                              -0x1p-27,
                              0.785,
                              -0.786,
                              2.0,
                              4.0,
                              -5.5,
                              1e6,
                              1e22,
                              0x1.6ac5b262ca1ffp849,
                              std::numeric_limits<double>::max(),
                              std::numeric_limits<double>::infinity(),
                              std::numeric_limits<double>::quiet_NaN()};
    std::uniform_real_distribution<double> turn(-40.0, 40.0);
    for (int i = 0; i < 100000; ++i) xs.push_back(turn(gen));
    std::uniform_real_distribution<double> wide(-300.0, 300.0);
    for (int i = 0; i < 2000; ++i) xs.push_back(std::pow(10.0, wide(gen) / 10.0));
    for (double x : xs) {
        double s = 1, c = 1;
        kt_sincos(x, &s, &c);
        ASSERT_EQ(bits(s), bits(kt_sin(x))) << "sin " << hex(x);
        ASSERT_EQ(bits(c), bits(kt_cos(x))) << "cos " << hex(x);
    }
}

// Scaling by a power of two is the C library's ldexp bit for bit: exact in
// the normal range, rounded once (to even) where the result falls below it,
// and inf or 0 past the ends, also for exponents far beyond the range.
TEST(Elementary, ScalingByAPowerOfTwoIsTheCLibrarysLdexp) {
    const double max = std::numeric_limits<double>::max();
    const double tiny = std::numeric_limits<double>::denorm_min();
    std::vector<std::pair<double, int>> cases = {{1.0, 0},
                                                 {1.0, 1023},
                                                 {1.0, 1024},
                                                 {1.0, -1022},
                                                 {1.0, -1074},
                                                 {1.0, -1075},
                                                 {1.5, -1075},
                                                 {3.0, -1076},
                                                 {0x1.fffffffffffffp0, -1023},
                                                 {0x1.0000000000001p0, -1074},
                                                 {0x1.8p0, -1074},
                                                 {0x1.4p0, -1073},
                                                 {0x1.cp0, -1073},
                                                 {max, 1},
                                                 {max, -2000},
                                                 {tiny, 2000},
                                                 {tiny, 1074},
                                                 {tiny, -1},
                                                 {-1.25, -1074},
                                                 {-0.0, 10},
                                                 {0.0, -10},
                                                 {9007199254740991.0, -1100},
                                                 {9007199254740993.0, -1126},
                                                 {123456789.0, -1100},
                                                 {1.0, 1 << 30},
                                                 {1.0, -(1 << 30)},
                                                 {std::numeric_limits<double>::infinity(), -5}};
    std::mt19937_64 gen(20261224);
    std::uniform_int_distribution<std::uint64_t> mantissa(std::uint64_t{1} << 52,
                                                          (std::uint64_t{1} << 53) - 1);
    // x of every magnitude, and n taking it anywhere: also two steps down
    // from the top, the second of them into the subnormal range.
    std::uniform_int_distribution<int> magnitude(-1126, 971);
    std::uniform_int_distribution<int> exponent(-2200, 2200);
    for (int i = 0; i < 200000; ++i)
        cases.emplace_back(std::ldexp(static_cast<double>(mantissa(gen)), magnitude(gen)),
                           exponent(gen));
    for (auto [x, n] : cases)
        ASSERT_EQ(bits(kt_scalbn(x, n)), bits(std::ldexp(x, n))) << hex(x) << " * 2^" << n;
    EXPECT_TRUE(std::isnan(kt_scalbn(std::numeric_limits<double>::quiet_NaN(), 3)));
}
