// The computations of both programs through the checked real arithmetic,
// each beside the same formulas in plain double arithmetic: for channel and
// bend the programs' own source on double (bench/plain_channel.h,
// bench/plain_bend.h), for the number conversions a copy.  The plain twins
// are first run on the same data and must give the same results to the last
// bit; otherwise the benchmark fails, since its baseline would be a
// different computation.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

#include "bench/bench.h"
#include "bench/exercise_data.h"
#include "bench/plain_bend.h"
#include "bench/plain_channel.h"
#include "bend/bend.h"
#include "bend/inputs.h"
#include "channel/channel.h"
#include "channel/inputs.h"
#include "runtime/number_format.h"
#include "runtime/number_parse.h"

namespace {

// --- data --------------------------------------------------------------------

// The values typed of a program's record onto the plain twin's, row by row
// of the program's table of values over each record.
template <class Rows, class PlainRows, class Data, class Plain>
void copy_inputs(const Rows& rows, const PlainRows& plain_rows, const Data& d, Plain& p) {
    // Row k of both tables has to name the same field, since the two are walked by one index. A
    // row holds either a pointer to a real member or one to a whole-number member: a null real
    // selects the whole one, and only the checked table is asked, so plain_rows must be set the
    // same way. Fields without a row keep whatever p had before.
    for (std::size_t k = 0; k < rows.size(); ++k) {
        if (rows[k].real)
            p.*plain_rows[k].real = (d.*rows[k].real).v;
        else
            p.*plain_rows[k].whole = d.*rows[k].whole;
    }
}

// The same data on plain doubles.
PlainChannelData plain_of(const ChannelData& d) {
    PlainChannelData p;
    copy_inputs(CHANNEL_INPUT, CHANNEL_INPUT_OF<PlainChannelData>, d, p);
    return p;
}

// The same data on plain doubles, with the scale option d sets.
PlainBendData plain_of(const BendData& d) {
    PlainBendData p;
    copy_inputs(BEND_INPUT, BEND_INPUT_OF<PlainBendData>, d, p);
    // The scale is carried over by hand beside the table's rows; without this line the twins could
    // step through different layouts.
    p.sk = d.sk;
    return p;
}

// Values of the layouts with their widths and decimals.
struct FixedCase {
    double value;
    int width, decimals;
};
// The label "18 values" in bench_main.cpp counts these entries, so it has to follow when one is
// added. Some texts outgrow their width, which is only a minimum: 350.0 with 2 decimals is the six
// characters 350.00 in a width of 5. -12.498712 carries through a nine and becomes -12.50, padded
// to 7.
constexpr FixedCase FIXED_CASES[] = {
    {350.0, 5, 2},    {0.0003, 7, 6},     {1.2, 5, 3},        {80.0, 5, 2},       {3.0, 5, 2},
    {2.0, 1, 0},      {0.002, 7, 6},      {0.5, 5, 3},        {68.56187, 5, 2},   {3.923844, 5, 2},
    {50.52374, 5, 2}, {0.03301547, 6, 4}, {1.37339417, 9, 6}, {46.3059184, 7, 4}, {54.7139, 10, 7},
    {101.0183, 7, 1}, {-12.498712, 7, 2}, {4.9886, 8, 2},
};

// Words as typed at the data prompts.
constexpr std::string_view WORDS[] = {"350",  "0.3",  "1.2", "80",  "3",   "2",
                                      "2",    "0.5",  "0.8", "0.9", "100", "600",
                                      "2E-1", "1e+2", ".5",  "-7.", "12.5"};

// Compares the bytes and not the values: 0.0 and -0.0 count as different, while two NaNs of the
// same pattern count as equal, the reverse of ==.
bool same(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// --- compute_channel ---------------------------------------------------------

bool channel_twins_agree() {
    ChannelData d = exercise_channel();
    // Taken before either computation runs, because compute_channel changes the Bp of the record
    // it is given and both twins must start from the same one.
    PlainChannelData pd = plain_of(d);
    ChannelResult r;
    PlainChannelResult pr;
    // A computation that reports failure counts as disagreement even when both fail, as there
    // would be no results to compare.
    if (!compute_channel(d, r) || !compute_channel(pd, pr)) return false;
    // The two lists pair up by position, and the 12 of the loop below is their common length; a
    // new result goes into both at the same place and raises that number. Bp comes from the data
    // records because the iteration leaves its final value there.
    const Real checked[] = {r.B, r.H, r.b0, r.Hn, r.v, r.v0, r.n, r.Qr, r.Qr1, r.Qrd, r.Qrd1, d.Bp};
    const double plain[] = {pr.B, pr.H,  pr.b0,  pr.Hn,  pr.v,    pr.v0,
                            pr.n, pr.Qr, pr.Qr1, pr.Qrd, pr.Qrd1, pd.Bp};
    for (int i = 0; i < 12; ++i)
        if (!same(checked[i].v, plain[i])) return false;
    return true;
}

void compute_channel_checked(benchmark::State& state) {
    // Stays untouched as the master copy. Copying it is part of the timed work, but the plain twin
    // pays for its own copy too.
    const ChannelData data = exercise_channel();
    ChannelResult result;
    for (auto _ : state) {
        ChannelData d = data;  // every run iterates from Bp = 60
        opaque(d);
        bool found = compute_channel(d, result);
        opaque(found);
        opaque(result);
    }
}

void compute_channel_plain(benchmark::State& state) {
    // Runs ahead of the timed loop, so it costs no measured time. Only the plain half of a pair
    // checks the agreement; running the checked half alone compares nothing. The message passes
    // through the reporter in bench_main.cpp, which makes the program end with status 1.
    if (!channel_twins_agree()) {
        state.SkipWithError("the plain twin of compute_channel gives other results");
        return;
    }
    const PlainChannelData data = plain_of(exercise_channel());
    PlainChannelResult result;
    for (auto _ : state) {
        PlainChannelData d = data;
        opaque(d);
        bool found = compute_channel(d, result);
        opaque(found);
        opaque(result);
    }
}

// --- newton_step -------------------------------------------------------------

void newton_step_checked(benchmark::State& state) {
    ChannelCoefficients k;
    // The coefficients are prepared once outside the loop, so that a single step is all that is
    // timed.
    compute_coefficients(exercise_channel(), k);
    Real x = 60.0;
    for (auto _ : state) {
        // x is never replaced by next, so each iteration repeats the step from 60. Marking x as
        // changed is what keeps the compiler from computing that step once and moving it out of
        // the loop.
        opaque(x);
        Real next = newton_step(k.c, x);
        opaque(next);
    }
}

void newton_step_plain(benchmark::State& state) {
    ChannelCoefficients k;
    compute_coefficients(exercise_channel(), k);
    PlainChannelCoefficients pk;
    compute_coefficients(plain_of(exercise_channel()), pk);
    // Compares one step from the same width the loop uses; agreement at other widths is not tested
    // here.
    if (!same(newton_step(k.c, 60.0).v, newton_step(pk.c, 60.0))) {
        state.SkipWithError("the plain twin of newton_step gives another width");
        return;
    }
    double x = 60.0;
    for (auto _ : state) {
        opaque(x);
        double next = newton_step(pk.c, x);
        opaque(next);
    }
}

// --- a whole bend layout -----------------------------------------------------

bool bend_twins_agree(int* parts) {
    BendData d = exercise_bend();
    PlainBendData pd = plain_of(d);
    BendState s;
    PlainBendState ps{};
    // The order matters to both twins: the state is reset first, then the step counts are chosen,
    // and only then are parts taken. The timed loops below follow the same order.
    reset_bend_state(d, s);
    reset_bend_state(pd, ps);
    choose_step_counts(d, s);
    choose_step_counts(pd, ps);
    *parts = 0;
    while (!s.last_part) {
        // The checked twin leads the loop. A plain twin that has already finished has fewer parts,
        // which is a mismatch; the bound of 1000 ends the comparison if last_part is never set.
        if (ps.last_part || *parts > 1000) return false;
        PartResult r = next_part(d, s);
        PlainPartResult pr = next_part(pd, ps);
        const Real checked[] = {r.fim, r.R, r.S, r.X, r.Y, r.XS, r.YS, r.XO, r.YO};
        const double plain[] = {pr.fim, pr.R, pr.S, pr.X, pr.Y, pr.XS, pr.YS, pr.XO, pr.YO};
        for (int i = 0; i < 9; ++i)
            if (!same(checked[i].v, plain[i])) return false;
        if (r.past_zone1 != pr.past_zone1) return false;
        ++*parts;
    }
    // The checked twin has just delivered its last part, so the plain one must have ended with
    // that same part; otherwise it would go on to further ones.
    return ps.last_part;
}

void bend_layout_checked(benchmark::State& state) {
    const BendData data = exercise_bend();
    int parts = 0;
    for (auto _ : state) {
        // A fresh copy for each layout, since choose_step_counts takes the data by a reference it
        // may write through.
        BendData d = data;
        BendState s;
        opaque(d);
        reset_bend_state(d, s);
        choose_step_counts(d, s);
        // Starts again with each layout, so that the counter reported after the loop is the number
        // of parts in one layout and not the sum over all iterations.
        parts = 0;
        while (!s.last_part) {
            PartResult r = next_part(d, s);
            opaque(r);
            ++parts;
        }
    }
    state.counters["parts"] = parts;
}

void bend_layout_plain(benchmark::State& state) {
    int parts = 0;
    // The count this check leaves in parts is overwritten by the timed loop; the reported counter
    // comes from the loop, as in the checked twin.
    if (!bend_twins_agree(&parts)) {
        state.SkipWithError("the plain twin of the bend stepping gives other parts");
        return;
    }
    const PlainBendData data = plain_of(exercise_bend());
    for (auto _ : state) {
        PlainBendData d = data;
        PlainBendState s{};
        opaque(d);
        reset_bend_state(d, s);
        choose_step_counts(d, s);
        parts = 0;
        while (!s.last_part) {
            PlainPartResult r = next_part(d, s);
            opaque(r);
            ++parts;
        }
    }
    state.counters["parts"] = parts;
}

// --- format_fixed ------------------------------------------------------------

void format_fixed_checked(benchmark::State& state) {
    char text[FIXED_TEXT_MAX];
    for (auto _ : state) {
        // One iteration converts the whole list, so the reported time is for all the values
        // together and not for one.
        for (const FixedCase& c : FIXED_CASES) {
            double value = c.value;
            // The list is constexpr; without this the compiler could work with the known value and
            // drop part of the conversion.
            opaque(value);
            int n = format_fixed(text, value, c.width, c.decimals);
            opaque(n);
            opaque(text);
        }
    }
}

void format_fixed_plain(benchmark::State& state) {
    char text[FIXED_TEXT_MAX];
    char plain[FIXED_TEXT_MAX];
    for (const FixedCase& c : FIXED_CASES) {
        int n = format_fixed(text, c.value, c.width, c.decimals);
        // The lengths are compared first, so that memcmp looks only at characters both functions
        // have written; n is the length and no terminator is expected.
        if (plain_format_fixed(plain, c.value, c.width, c.decimals) != n ||
            std::memcmp(text, plain, n) != 0) {
            state.SkipWithError("the plain copy of format_fixed writes another text");
            return;
        }
    }
    for (auto _ : state) {
        for (const FixedCase& c : FIXED_CASES) {
            double value = c.value;
            opaque(value);
            int n = plain_format_fixed(plain, value, c.width, c.decimals);
            opaque(n);
            opaque(plain);
        }
    }
}

// --- parse_real --------------------------------------------------------------

void parse_real_checked(benchmark::State& state) {
    for (auto _ : state) {
        // One iteration reads every word, 17 of them, a number that the table's label in
        // bench_main.cpp repeats.
        for (std::string_view w : WORDS) {
            opaque(w);
            double value = 0;
            bool ok = parse_real(w, &value);
            opaque(ok);
            opaque(value);
        }
    }
}

void parse_real_plain(benchmark::State& state) {
    for (std::string_view w : WORDS) {
        double checked = 0, plain = 0;
        // Both must accept the word as well as agree on it: a word refused by both would time an
        // early return instead of a conversion.
        if (!parse_real(w, &checked) || !plain_parse_real(w, &plain) || !same(checked, plain)) {
            state.SkipWithError("the plain copy of parse_real reads another value");
            return;
        }
    }
    for (auto _ : state) {
        for (std::string_view w : WORDS) {
            opaque(w);
            double value = 0;
            bool ok = plain_parse_real(w, &value);
            opaque(ok);
            opaque(value);
        }
    }
}

}  // namespace

void register_compute_benchmarks(BenchRun run) {
    struct Entry {
        const char* name;
        void (*fn)(benchmark::State&);
    };
    // The table in bench_main.cpp finds its times by these names, a common stem with /checked or
    // /plain behind it. A name changed only here would leave that time at 0 there, without an
    // error.
    static const Entry entries[] = {
        {"compute_channel/checked", compute_channel_checked},
        {"compute_channel/plain", compute_channel_plain},
        {"newton_step/checked", newton_step_checked},
        {"newton_step/plain", newton_step_plain},
        {"bend_layout/checked", bend_layout_checked},
        {"bend_layout/plain", bend_layout_plain},
        {"format_fixed/checked", format_fixed_checked},
        {"format_fixed/plain", format_fixed_plain},
        {"parse_real/checked", parse_real_checked},
        {"parse_real/plain", parse_real_plain},
    };
    for (const Entry& e : entries) {
        auto* b = benchmark::RegisterBenchmark(e.name, e.fn);
        b->Unit(benchmark::kNanosecond);
        // A smoke run fixes the count at one iteration, and a normal run leaves it to the library.
        // For the table, the aggregate added under the name "min" is the one the reporter keeps;
        // it passes over the others, so the name must stay the same in both places.
        if (run == BenchRun::smoke) b->Iterations(1);
        // The least of the repetitions is the run least disturbed by the rest
        // of the machine, for the checked and the plain copy alike.
        if (run == BenchRun::table)
            b->MinTime(0.1)->Repetitions(9)->ReportAggregatesOnly(true)->ComputeStatistics(
                "min",
                [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });
    }
}
