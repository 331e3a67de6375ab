// The two computations timed on their own, built twice from this one source:
// with em++ into WebAssembly (run under node) and natively, so that the
// table of scripts/bench can set the one beside the other.
//
//   compute_bench            prints "compute_channel NS" and "bend_layout NS",
//                            the median time of one run in nanoseconds
//   compute_bench --results  prints the results of both computations for a
//                            range of data to the last bit, to set the two
//                            builds side by side.  Their sine, cosine and
//                            arc tangent come from different C libraries
//                            (glibc natively, musl in WebAssembly), which
//                            differ in the last bit for some arguments; the
//                            exponential, the logarithm and the square root
//                            agree.
//
// One run of compute_channel: the exercise's channel from Bp = 60 to its
// result.  One run of the bend layout: rm 100, l 600, every part by
// next_part from the apex to the closing one.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string_view>
#include <vector>

#include "bench/exercise_data.h"
#include "bend/bend.h"
#include "channel/channel.h"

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
    BendData d;
    set_bend_defaults(d);
    d.rm = 100.0;
    d.l = 600.0;
    d.sk = 2000;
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

void print_results() {
    for (int q = 25; q <= 550; q += 25) {
        ChannelData d = exercise_channel();
        d.Q = Real(static_cast<double>(q));
        ChannelResult r;
        bool found = compute_channel(d, r);
        std::printf("channel Q %d %d", q, found ? 1 : 0);
        for (Real x : {r.B, r.H, r.b0, r.Hn, r.v, r.v0, r.n, r.Qr, r.Qr1, r.Qrd, r.Qrd1}) print_value(x);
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
