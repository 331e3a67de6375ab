// The two computations timed on their own, built twice from this one source:
// with em++ into WebAssembly (run under node) and natively, so that the
// table of scripts/bench can set the one beside the other.
//
//   compute_bench            prints "compute_channel NS" and "bend_layout NS",
//                            the median time of one run in nanoseconds
//   compute_bench --results  prints the results of both computations for a
//                            range of data to the last bit, and the
//                            elementary functions of the checked arithmetic
//                            (runtime/elementary.h) over wide ranges of arguments,
//                            to set the two builds side by side: they must
//                            agree bit for bit.
//
// One run of compute_channel: the exercise's channel from Bp = 60 to its
// result.  One run of the bend layout: rm 100, l 600, every part by
// next_part from the apex to the closing one.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string_view>
#include <vector>

#include "bench/exercise_data.h"
#include "bend/bend.h"
#include "channel/channel.h"
#include "runtime/elementary.h"

namespace {

// What the runs give, kept where the compiler cannot drop it.
volatile double sink = 0.0;

void run_channel() {
    static const ChannelData data = exercise_channel();
    ChannelData d = data;
    ChannelResult r;
    if (compute_channel(d, r)) sink = r.Qrd1.v;
}

void run_bend() {
    BendData d = exercise_bend();
    BendState s;
    reset_bend_state(d, s);
    choose_step_counts(d, s);
    double last = 0.0;
    while (!s.last_part) last = next_part(d, s).X.v;
    sink = last;
}

// The median over batches of about 5 ms each, in nanoseconds per run.
double median_ns(void (*run)()) {
    using Clock = std::chrono::steady_clock;
    int per_batch = 1;
    for (;;) {  // batch size: the runs that take at least 5 ms
        auto t0 = Clock::now();
        for (int i = 0; i < per_batch; ++i) run();
        if (Clock::now() - t0 >= std::chrono::milliseconds(5) || per_batch >= (1 << 24)) break;
        per_batch *= 2;
    }
    std::vector<double> ns;
    for (int b = 0; b < 41; ++b) {
        auto t0 = Clock::now();
        for (int i = 0; i < per_batch; ++i) run();
        std::chrono::duration<double, std::nano> t = Clock::now() - t0;
        ns.push_back(t.count() / per_batch);
    }
    std::sort(ns.begin(), ns.end());
    return ns[ns.size() / 2];
}

// Every result to the last bit (hexadecimal floating point): the channel for
// flows up to 550 m3/s (the computation overflows from about 600 on), the bend layouts for radii and lengths
// around rm 100, l 600.
void print_value(Real x) { std::printf(" %a", x.v); }

// The elementary functions on their own: "fn NAME" and then argument and
// result pairs as bit patterns in hexadecimal (the C libraries' printf
// writes subnormal numbers with %a each its own way), for arguments from one generator (xorshift, the same in both
// builds, unlike the standard library's distributions): within +-20 and of
// any magnitude for sine, cosine and arc tangent (the large reduction of
// the sine and cosine too), within +-127 ln 2 for the exponential, of any
// positive magnitude and near 1 for the logarithm.
std::uint64_t xorshift_state = 88172645463325252u;
std::uint64_t next_random() {
    xorshift_state ^= xorshift_state << 13;
    xorshift_state ^= xorshift_state >> 7;
    xorshift_state ^= xorshift_state << 17;
    return xorshift_state;
}
double unit_random() { return static_cast<double>(next_random() >> 11) * 0x1p-53; }  // [0, 1)
double any_finite() {
    std::uint64_t b = next_random() & 0xffefffffffffffffu;  // below the infinities
    return __builtin_bit_cast(double, b);
}

void print_function(const char* name, double (*fn)(double), double (*argument)()) {
    constexpr int ARGUMENTS = 2000;
    std::printf("fn %s", name);
    for (int i = 0; i < ARGUMENTS; ++i) {
        double x = argument();
        std::printf(" %016llx %016llx",
                    static_cast<unsigned long long>(__builtin_bit_cast(std::uint64_t, x)),
                    static_cast<unsigned long long>(__builtin_bit_cast(std::uint64_t, fn(x))));
    }
    std::printf("\n");
}

// Sine and cosine from kt_sincos, and the scaling by 2^n with n from -1100
// to 1100 taken from the argument's last bits, as functions of one double.
double sincos_sin(double x) {
    double s, c;
    kt_sincos(x, &s, &c);
    return s;
}
double sincos_cos(double x) {
    double s, c;
    kt_sincos(x, &s, &c);
    return c;
}
double scalbn_wide(double x) {
    auto n = static_cast<int>(__builtin_bit_cast(std::uint64_t, x) % 2201) - 1100;
    return kt_scalbn(x, n);
}

void print_functions() {
    auto within_20 = [] { return (unit_random() * 2 - 1) * 20; };
    auto exponent = [] { return (unit_random() * 2 - 1) * EXP_LIMIT; };
    auto positive = [] { return std::fabs(any_finite()); };
    auto near_1 = [] { return 0.9 + unit_random() * 0.2; };
    // The exponential to its subnormal results and past its overflow, the
    // arc tangent about 2 (where its table ends), the logarithm within
    // 2^-20 of 1, the sine and cosine within 2^-12 of multiples of pi/2
    // (their careful reduction).
    auto exponent_wide = [] { return -746.0 + unit_random() * (746.0 + 710.0); };
    auto near_2 = [] { return 1.9 + unit_random() * 0.2; };
    auto very_near_1 = [] { return 1.0 + (unit_random() * 2 - 1) * 0x1p-20; };
    auto near_half_pi = [] {
        double k = static_cast<double>(next_random() % 1000000);
        return k * 0x1.921fb54442d18p0 + (unit_random() * 2 - 1) * 0x1p-12;
    };
    print_function("sin", kt_sin, within_20);
    print_function("sin", kt_sin, any_finite);
    print_function("cos", kt_cos, within_20);
    print_function("cos", kt_cos, any_finite);
    print_function("atan", kt_atan, within_20);
    print_function("atan", kt_atan, any_finite);
    print_function("exp", kt_exp, exponent);
    print_function("log", kt_log, positive);
    print_function("log", kt_log, near_1);
    print_function("exp", kt_exp, exponent_wide);
    print_function("atan", kt_atan, near_2);
    print_function("log", kt_log, very_near_1);
    print_function("sin", kt_sin, near_half_pi);
    print_function("cos", kt_cos, near_half_pi);
    print_function("sincos.sin", sincos_sin, within_20);
    print_function("sincos.cos", sincos_cos, within_20);
    print_function("sincos.sin", sincos_sin, any_finite);
    print_function("sincos.cos", sincos_cos, any_finite);
    print_function("scalbn", scalbn_wide, any_finite);
}

void print_results() {
    for (int q = 25; q <= 550; q += 25) {
        ChannelData d = exercise_channel();
        d.Q = Real(static_cast<double>(q));
        ChannelResult r;
        bool found = compute_channel(d, r);
        std::printf("channel Q %d %d", q, found ? 1 : 0);
        for (Real x : {r.B, r.H, r.b0, r.Hn, r.v, r.v0, r.n, r.Qr, r.Qr1, r.Qrd, r.Qrd1})
            print_value(x);
        std::printf("\n");
        std::fflush(stdout);  // a fatal stop ends the process at once
    }
    for (int rm = 40; rm <= 400; rm += 45) {
        for (int l = 150; l <= 1500; l += 150) {
            BendData d;
            set_bend_defaults(d);
            d.rm = Real(static_cast<double>(rm));
            d.l = Real(static_cast<double>(l));
            d.sk = 2000;
            BendState s;
            reset_bend_state(d, s);
            choose_step_counts(d, s);
            std::printf("bend rm %d l %d\n", rm, l);
            std::fflush(stdout);
            for (int part = 0; !s.last_part && part < 1000; ++part) {
                PartResult p = next_part(d, s);
                for (Real x : {p.fim, p.R, p.S, p.X, p.Y, p.XS, p.YS, p.XO, p.YO}) print_value(x);
                std::printf("\n");
            }
        }
    }
    print_functions();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string_view(argv[1]) == "--results") {
        print_results();
        return 0;
    }
    std::printf("compute_channel %.1f\n", median_ns(run_channel));
    std::printf("bend_layout %.1f\n", median_ns(run_bend));
    return 0;
}
