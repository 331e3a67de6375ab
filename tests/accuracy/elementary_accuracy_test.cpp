// The accuracy of the project's own elementary functions (runtime/elementary.h)
// measured against MPFR: for each function at least a million arguments
// over its domain, dense where the programs' arguments lie (angles in
// radians below 7, exponentials of moderate arguments, logarithms of
// physical quantities) and out to the largest doubles.  Each result is set
// beside the exact value (MPFR at 160 bits): the largest error in ulps of
// the exact value must stay below 1, and the share of correctly rounded
// results above 99.9 per cent.  The test prints both, a table per range and
// per function.
#include <gtest/gtest.h>
#include <mpfr.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "runtime/elementary.h"

namespace {

// The sanitised build runs the same ranges with fewer arguments.
#ifdef KT_ACCURACY_LIGHT
constexpr int SCALE_DOWN = 10;
#else
constexpr int SCALE_DOWN = 1;
#endif

using Own = double (*)(double);
using Exact = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t);

// Arguments drawn uniformly from [lo, hi], or with a uniformly drawn binary
// exponent from lo to hi (every magnitude as often as every other), of
// either sign when signed; or the doubles nearest multiples of pi/2 and a
// few ulps around them, where the reduction cancels most bits.
enum class Draw { uniform, by_exponent, near_half_pi };
struct Range {
    const char* what;
    Draw draw;
    double lo, hi;
    bool signed_;
    int count;
};

struct Function {
    const char* name;
    Own own;
    Exact exact;
    std::vector<Range> ranges;
};

double draw(std::mt19937_64& gen, const Range& r) {
    std::uniform_real_distribution<double> u(r.lo, r.hi);
    double x = u(gen);
    if (r.draw == Draw::by_exponent) x = std::exp2(x);
    if (r.draw == Draw::near_half_pi) {
        double k = std::floor(std::exp2(x));
        x = std::nextafter(k * 0x1.921fb54442d18p0, 0.0);
        for (int steps = static_cast<int>(gen() % 5); steps > 0; --steps)
            x = std::nextafter(x, 2 * x);
    }
    if (r.signed_ && (gen() & 1)) x = -x;
    return x;
}

struct Tally {
    long arguments = 0;
    long correctly_rounded = 0;
    double worst_ulps = 0.0;
    double worst_x = 0.0;

    void add(const Tally& t) {
        arguments += t.arguments;
        correctly_rounded += t.correctly_rounded;
        if (t.worst_ulps > worst_ulps) {
            worst_ulps = t.worst_ulps;
            worst_x = t.worst_x;
        }
    }
};

// The results of one function for the arguments [begin, end) of xs.
void measure(const Function& f, const std::vector<double>& xs, std::size_t begin, std::size_t end,
             Tally& tally) {
    mpfr_t x, y, e;
    mpfr_init2(x, 53);
    mpfr_init2(y, 160);
    mpfr_init2(e, 160);
    for (std::size_t i = begin; i < end; ++i) {
        double a = xs[i];
        double own = f.own(a);
        mpfr_set_d(x, a, MPFR_RNDN);
        f.exact(y, x, MPFR_RNDN);
        double rounded = mpfr_get_d(y, MPFR_RNDN);  // subnormal results too
        ++tally.arguments;
        if (__builtin_bit_cast(std::uint64_t, own) == __builtin_bit_cast(std::uint64_t, rounded))
            ++tally.correctly_rounded;
        // |own - y| in ulps of y: 2^(E - 53) for y = m 2^E, 1/2 <= m < 1, and
        // never below the step of the subnormal numbers.
        double ulps;
        if (mpfr_zero_p(y)) {
            ulps = own == 0.0 ? 0.0 : std::numeric_limits<double>::infinity();
        } else if (!std::isfinite(own) || std::isinf(rounded)) {
            ulps = own == rounded ? 0.0 : std::numeric_limits<double>::infinity();
        } else {
            long E = std::max<long>(mpfr_get_exp(y) - 53, -1074);
            mpfr_sub_d(e, y, own, MPFR_RNDN);
            mpfr_abs(e, e, MPFR_RNDN);
            mpfr_mul_2si(e, e, -E, MPFR_RNDN);
            ulps = mpfr_get_d(e, MPFR_RNDN);
        }
        if (ulps > tally.worst_ulps || std::isnan(ulps)) {
            tally.worst_ulps = std::isnan(ulps) ? std::numeric_limits<double>::infinity() : ulps;
            tally.worst_x = a;
        }
    }
    mpfr_clear(x);
    mpfr_clear(y);
    mpfr_clear(e);
    mpfr_free_cache();
}

Tally run(const Function& f, const Range& r, unsigned seed) {
    std::mt19937_64 gen(seed);
    std::vector<double> xs(r.count / SCALE_DOWN);
    for (double& x : xs) x = draw(gen, r);
    constexpr unsigned WORKERS = 4;
    Tally parts[WORKERS];
    std::vector<std::thread> workers;
    for (unsigned w = 0; w < WORKERS; ++w)
        workers.emplace_back(measure, std::cref(f), std::cref(xs), xs.size() * w / WORKERS,
                             xs.size() * (w + 1) / WORKERS, std::ref(parts[w]));
    for (std::thread& t : workers) t.join();
    Tally all;
    for (const Tally& t : parts) all.add(t);
    return all;
}

void print_row(const char* name, const char* what, const Tally& t) {
    std::printf("%-5s %-50s %8ld %10.6f %10.4f%%   %a\n", name, what, t.arguments, t.worst_ulps,
                100.0 * static_cast<double>(t.correctly_rounded) / static_cast<double>(t.arguments),
                t.worst_x);
}

TEST(ElementaryAccuracy, WithinOneUlpAndAlmostAlwaysCorrectlyRoundedAgainstMpfr) {
    const double exp_limit = 127.0 * 0x1.62e42fefa39efp-1;  // the exponentials real.h takes
    const std::vector<Function> functions = {
        {"sin",
         kt_sin,
         mpfr_sin,
         {{"-7..7 (the programs' angles)", Draw::uniform, -7.0, 7.0, false, 500000},
          {"-100..100", Draw::uniform, -100.0, 100.0, false, 150000},
          {"2^-40..2^20 both signs (to the medium reduction)", Draw::by_exponent, -40.0, 20.0, true,
           150000},
          {"2^20..2^127 both signs (the Real's range)", Draw::by_exponent, 20.0, 127.0, true,
           100000},
          {"2^127..2^1024 both signs (to the largest double)", Draw::by_exponent, 127.0, 1024.0,
           true, 50000},
          {"near k pi/2, k to 2^30", Draw::near_half_pi, 0.0, 30.0, true, 50000},
          {"2^-1074..2^-40 (subnormal too)", Draw::by_exponent, -1074.0, -40.0, true, 20000}}},
        {"cos",
         kt_cos,
         mpfr_cos,
         {{"-7..7 (the programs' angles)", Draw::uniform, -7.0, 7.0, false, 500000},
          {"-100..100", Draw::uniform, -100.0, 100.0, false, 150000},
          {"2^-40..2^20 both signs (to the medium reduction)", Draw::by_exponent, -40.0, 20.0, true,
           150000},
          {"2^20..2^127 both signs (the Real's range)", Draw::by_exponent, 20.0, 127.0, true,
           100000},
          {"2^127..2^1024 both signs (to the largest double)", Draw::by_exponent, 127.0, 1024.0,
           true, 50000},
          {"near k pi/2, k to 2^30", Draw::near_half_pi, 0.0, 30.0, true, 50000},
          {"2^-1074..2^-40 (subnormal too)", Draw::by_exponent, -1074.0, -40.0, true, 20000}}},
        {"atan",
         kt_atan,
         mpfr_atan,
         {{"-3..3 (every table interval)", Draw::uniform, -3.0, 3.0, false, 500000},
          {"0.9..1.1 (about the turn to 1/x)", Draw::uniform, 0.9, 1.1, false, 100000},
          {"2^-40..2^80 both signs", Draw::by_exponent, -40.0, 80.0, true, 300000},
          {"2^-1074..2^-40 both signs (subnormal too)", Draw::by_exponent, -1074.0, -40.0, true,
           50000},
          {"2^80..2^1024 both signs", Draw::by_exponent, 80.0, 1024.0, true, 50000}}},
        {"exp",
         kt_exp,
         mpfr_exp,
         {{"-20..20 (moderate arguments)", Draw::uniform, -20.0, 20.0, false, 500000},
          {"within +-127 ln 2 (the Real's range)", Draw::uniform, -exp_limit, exp_limit, false,
           250000},
          {"-745.2..709.8 (to subnormal results and overflow)", Draw::uniform, -745.2, 709.8, false,
           150000},
          {"2^-60..2^-1 both signs", Draw::by_exponent, -60.0, -1.0, true, 100000}}},
        {"log",
         kt_log,
         mpfr_log,
         {{"0.001..1000 (physical quantities)", Draw::by_exponent, -10.0, 10.0, false, 400000},
          {"0.93..1.07 (the way near 1)", Draw::uniform, 0.93, 1.07, false, 200000},
          {"1-2^-20..1+2^-20", Draw::uniform, 1.0 - 0x1p-20, 1.0 + 0x1p-20, false, 50000},
          {"0..100", Draw::uniform, 0.0, 100.0, false, 150000},
          {"2^-1074..2^1024 (subnormal arguments too)", Draw::by_exponent, -1074.0, 1024.0, false,
           200000}}},
    };
    std::printf("%-5s %-50s %8s %10s %11s   %s\n", "fn", "arguments", "count", "max ulps",
                "correct", "worst argument");
    unsigned seed = 2026;
    std::vector<std::pair<const Function*, Tally>> totals;
    for (const Function& f : functions) {
        Tally total;
        for (const Range& r : f.ranges) {
            Tally t = run(f, r, ++seed);
            print_row(f.name, r.what, t);
            total.add(t);
        }
        totals.emplace_back(&f, total);
    }
    std::printf("\n");
    for (auto& [f, total] : totals) {
        print_row(f->name, "all", total);
        SCOPED_TRACE(f->name);
        EXPECT_GE(total.arguments, 1000000 / SCALE_DOWN);
        EXPECT_LT(total.worst_ulps, 1.0) << "at " << total.worst_x;
        EXPECT_GE(static_cast<double>(total.correctly_rounded),
                  0.999 * static_cast<double>(total.arguments));
    }
}

}  // namespace
