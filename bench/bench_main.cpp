// The benchmarks and the table of their ratios.
//
//   kt_bench [GOOGLE BENCHMARK OPTIONS]   the benchmarks as usual
//   kt_bench --smoke                      every benchmark once; fails when one does
//   kt_bench --table                      long runs, then the table on standard
//                                         output (the runs themselves on standard
//                                         error)
#include <benchmark/benchmark.h>

#include <charconv>
#include <iostream>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "bench/bench.h"

namespace {

// What the table needs of a benchmark: its time per iteration in nanoseconds
// (the least of the repetitions where there are some) and its counters.
struct Measured {
    double ns = 0;
    std::map<std::string, double> counters;
    std::string error;
};

std::map<std::string, Measured> measured;

// Google Benchmark hands its results to a reporter object; this one keeps
// them for the table and shows them as the console reporter does.
struct KeepingReporter : benchmark::ConsoleReporter {
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "min") continue;
            Measured& m = measured[run.run_name.function_name];
            if (run.error_occurred) m.error = run.error_message;
            m.ns = run.GetAdjustedRealTime() *
                   benchmark::GetTimeUnitMultiplier(benchmark::kNanosecond) /
                   benchmark::GetTimeUnitMultiplier(run.time_unit);
            for (const auto& [name, counter] : run.counters) m.counters[name] = counter.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

std::string fixed(double v, int decimals) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
    return std::string(buf, r.ptr);
}

std::string pad(std::string s, std::size_t width, bool left) {
    if (s.size() >= width) return s;
    std::string blanks(width - s.size(), ' ');
    return left ? s + blanks : blanks + s;
}

struct Row {
    std::string figure;
    std::string ours, limit;
    double ratio;
    double goal;
};

std::string time_text(double ns) {
    if (ns >= 1e6) return fixed(ns / 1e6, 2) + " ms";
    if (ns >= 1e3) return fixed(ns / 1e3, 2) + " us";
    return fixed(ns, 1) + " ns";
}

double counter(const std::string& bench, const std::string& name) {
    auto b = measured.find(bench);
    if (b == measured.end()) return 0;
    auto c = b->second.counters.find(name);
    return c == b->second.counters.end() ? 0 : c->second;
}

std::vector<Row> table_rows() {
    std::vector<Row> rows;
    auto computation = [&](const std::string& figure, const std::string& bench) {
        double ours = measured[bench + "/checked"].ns;
        double limit = measured[bench + "/plain"].ns;
        rows.push_back(
            {figure, time_text(ours), time_text(limit), limit > 0 ? ours / limit : 0, 1.3});
    };
    computation("compute_channel", "compute_channel");
    computation("newton_step", "newton_step");
    computation("bend layout rm 100 l 600", "bend_layout");
    computation("format_fixed, 18 values", "format_fixed");
    computation("parse_real, 17 words", "parse_real");

    auto pair = [&](const std::string& figure, const std::string& bench,
                    const std::string& ours_name, const std::string& limit_name, double scale,
                    const std::string& unit, int decimals, double goal) {
        double ours = counter(bench, ours_name);
        double limit = counter(bench, limit_name);
        rows.push_back({figure, fixed(ours * scale, decimals) + unit,
                        fixed(limit * scale, decimals) + unit, limit > 0 ? ours / limit : 0, goal});
    };
    pair("start-up channel", "startup", "channel_us", "minimal_us", 1e-3, " ms", 2, 1.2);
    pair("start-up bend", "startup", "bend_us", "minimal_us", 1e-3, " ms", 2, 1.2);
    // For reference: what loading the shared C++ library costs alone.
    pair("  minimal, C++ library", "startup", "minimal_cxx_us", "minimal_us", 1e-3, " ms", 2, 0);
    pair("typing channel", "typing", "channel_us", "raw_echo_us", 1, " us", 1, 1.3);
    pair("typing bend", "typing", "bend_us", "raw_echo_us", 1, " us", 1, 1.3);
    // For reference: the kernel's echo, which sees no program at all.
    pair("  kernel's canonical echo", "typing", "canonical_us", "raw_echo_us", 1, " us", 1, 0);
    pair("drawing channel menu", "drawing", "channel_bytes", "channel_limit", 1, " B", 0, 1.2);
    pair("drawing bend menu", "drawing", "bend_bytes", "bend_limit", 1, " B", 0, 1.2);
    pair("memory channel", "memory", "channel_kib", "minimal_kib", 1.0 / 1024, " MiB", 2, 1.2);
    pair("memory bend", "memory", "bend_kib", "minimal_kib", 1.0 / 1024, " MiB", 2, 1.2);
    pair("  minimal, C++ library", "memory", "minimal_cxx_kib", "minimal_kib", 1.0 / 1024, " MiB",
         2, 0);
    return rows;
}

void print_table() {
    std::vector<Row> rows = table_rows();
    std::cout << pad("figure", 26, true) << pad("ours", 12, false) << pad("limit", 12, false)
              << pad("ratio", 8, false) << pad("goal", 7, false) << "\n";
    for (const Row& r : rows)
        std::cout << pad(r.figure, 26, true) << pad(r.ours, 12, false) << pad(r.limit, 12, false)
                  << pad(fixed(r.ratio, 2), 8, false)
                  << pad(r.goal > 0 ? fixed(r.goal, 2) : "-", 7, false) << "\n";
    std::cout
        << "\nlimits: the same formulas in plain double arithmetic (computations);\n"
           "a minimal C++ program that opens /dev/tty and writes one line (start-up, memory;\n"
           "the rows below them, for reference: the same program linked against the shared\n"
           "C++ library, which channel and bend leave out as it does);\n"
           "a program that does nothing but echo in raw mode (typing; the kernel's own echo\n"
           "in canonical mode, the row below them, for reference);\n"
           "the fewest bytes that put the menu's characters in their places after one screen\n"
           "clear, cursor movements and attribute changes counted (drawing; the visible\n"
           "characters alone plus the clear: channel "
        << fixed(counter("drawing", "channel_visible"), 0) << " B, bend "
        << fixed(counter("drawing", "bend_visible"), 0) << " B).\n";
}

}  // namespace

int main(int argc, char** argv) {
    BenchRun run = BenchRun::normal;
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        std::string_view a(argv[i]);
        if (i > 0 && a == "--smoke")
            run = BenchRun::smoke;
        else if (i > 0 && a == "--table")
            run = BenchRun::table;
        else
            args.push_back(argv[i]);
    }
    // The repetitions of the computations in random order, so that a busy
    // moment of the machine does not fall on one side of a pair only.
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    if (run == BenchRun::table) args.push_back(interleave);
    int n = static_cast<int>(args.size());
    benchmark::Initialize(&n, args.data());
    if (benchmark::ReportUnrecognizedArguments(n, args.data())) return 2;

    register_compute_benchmarks(run);
    register_terminal_benchmarks(run);

    KeepingReporter reporter;
    if (run == BenchRun::table) reporter.SetOutputStream(&std::cerr);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    bool failed = false;
    for (const auto& [name, m] : measured) {
        if (m.error.empty()) continue;
        std::cerr << name << ": " << m.error << "\n";
        failed = true;
    }
    if (run == BenchRun::table && !failed) print_table();
    return failed ? 1 : 0;
}
