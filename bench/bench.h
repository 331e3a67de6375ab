// The benchmarks of the programs, each measured beside its limit: what the
// same work costs at the least on this machine.  Absolute times on a shared
// machine are noise; the ratios are the figures.
#pragma once

// How the benchmarks run.
enum class BenchRun {
    normal,  // as Google Benchmark decides (a developer looking at one of them)
    smoke,   // every benchmark once, no timing looked at: they still work
    table,   // long enough for steady medians, for the table of ratios
};

// The computations, each checked and in plain double arithmetic:
//   compute_channel/{checked,plain}, newton_step/..., bend_layout/...,
//   format_fixed/..., parse_real/...
void register_compute_benchmarks(BenchRun run);

// The programs in a pseudo-terminal: startup, typing, drawing, memory; their
// figures are counters of one benchmark each (see terminal_bench.cpp).
void register_terminal_benchmarks(BenchRun run);

// Makes the compiler take v as read and written by something it cannot see,
// so that the work on it is neither folded away nor moved out of a loop.  v
// stays in memory (Google Benchmark's DoNotOptimize may hand a double to the
// assembler in a general register, and GCC then loses its value).
template <class T>
inline void opaque(T& v) {
    asm volatile("" : : "r"(&v) : "memory");
}
