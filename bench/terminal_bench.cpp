// The programs as a terminal meets them, each figure beside its limit:
//
//   startup  exec to the report-name prompt on the terminal, against a minimal
//            C++ program that opens /dev/tty and writes one line;
//   typing   a key written into the terminal to its echo coming back, at the
//            report-name prompt, against the kernel's own echo of a terminal
//            in canonical mode; beside them a program that does nothing but
//            echo in raw mode, the least any echo through a program costs;
//   drawing  the bytes of one pass of the menu (the menu drawn again after an
//            option that is none), against the menu's visible characters, as
//            a terminal emulator shows them, plus one screen clear;
//   memory   the peak resident size of a whole run (start-up, data,
//            computation, k), against the minimal program.
//
// The programs and their limits take turns within every iteration, so that a
// busy moment of the machine falls on both.  Times are medians of the
// iterations, in microseconds; they are the counters of each benchmark.
#include <benchmark/benchmark.h>
#include <termios.h>
#include <unistd.h>
#include <sys/wait.h>
#include <vterm.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "bench/bench.h"
#include "bench/tty_run.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int WAIT_MS = 5000;  // the longest any single wait may take

struct Program {
    const char* name;
    const char* path;
    std::string_view prompt;  // the report-name prompt as the terminal receives it
};

// The prompts end in the letter ó, code page 852 0xA2, drawn in UTF-8.
const Program CHANNEL{"channel", KT_CHANNEL_PATH, "Podaj nazwe zbioru wynik\xC3\xB3w:"};
const Program BEND{"bend", KT_BEND_PATH, "Nazwa zbioru wynik\xC3\xB3w:"};
// The minimal program leaves the terminal's output processing on, which
// turns its line end into CR CR LF.
const Program MINIMAL{"minimal", KT_MINIMAL_PATH, "minimal program"};
const Program RAW_ECHO{"raw echo", KT_RAW_ECHO_PATH, "raw echo:"};

constexpr std::string_view MENU_PROMPT = "wybierz opcje -";

double microseconds(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// A program started on a fresh terminal in dir; false when it cannot be.
bool start(TtyRun& t, const Program& p, const std::string& dir) {
    const char* argv[] = {p.path, nullptr};
    return tty_open(t) && tty_spawn(t, argv, dir.c_str());
}

// --- startup -----------------------------------------------------------------

// One start: the time from the spawn to the prompt; < 0 when it failed.
double time_start(const Program& p, const std::string& dir) {
    TtyRun t;
    if (!tty_open(t)) return -1;
    const char* argv[] = {p.path, nullptr};
    auto t0 = Clock::now();
    bool ok = tty_spawn(t, argv, dir.c_str()) && tty_read_until(t, p.prompt, 0, WAIT_MS) != std::string::npos;
    auto t1 = Clock::now();
    if (&p == &MINIMAL) ok = ok && tty_wait_exit(t, WAIT_MS) && WIFEXITED(t.status) && WEXITSTATUS(t.status) == 0;
    tty_close(t);
    return ok ? microseconds(t1 - t0) : -1;
}

void bench_startup(benchmark::State& state) {
    std::string dir = temp_directory();
    std::vector<double> samples[3];
    const Program* programs[3] = {&CHANNEL, &BEND, &MINIMAL};
    for (auto _ : state) {
        double total = 0;
        for (int i = 0; i < 3; ++i) {
            double us = time_start(*programs[i], dir);
            if (us < 0) {
                state.SkipWithError((std::string(programs[i]->name) + " showed no prompt").c_str());
                break;
            }
            samples[i].push_back(us);
            total += us;
        }
        if (state.error_occurred()) break;
        state.SetIterationTime(total / 1e6);
    }
    remove_directory(dir);
    state.counters["channel_us"] = median(samples[0]);
    state.counters["bend_us"] = median(samples[1]);
    state.counters["minimal_us"] = median(samples[2]);
}

// --- typing ------------------------------------------------------------------

// One key and its echo; the key is rubbed out again (untimed) so that the
// line never fills.  < 0 when the echo did not come.
double time_key(TtyRun& t) {
    std::size_t mark = t.out.size();
    auto t0 = Clock::now();
    bool ok = tty_send(t, "x") && tty_read_until(t, "x", mark, WAIT_MS) != std::string::npos;
    auto t1 = Clock::now();
    mark = t.out.size();
    ok = ok && tty_send(t, "\x7f") && tty_read_until(t, "\b \b", mark, WAIT_MS) != std::string::npos;
    return ok ? microseconds(t1 - t0) : -1;
}

// A terminal in canonical mode with its echo on, and no program: the kernel
// echoes every key itself.
bool open_canonical(TtyRun& t) {
    if (!tty_open(t)) return false;
    termios m;
    if (tcgetattr(t.slave, &m) != 0) return false;
    m.c_lflag |= ICANON | ECHO | ECHOE;
    m.c_cc[VERASE] = 0x7f;
    return tcsetattr(t.slave, TCSANOW, &m) == 0;
}

void bench_typing(benchmark::State& state) {
    std::string dir = temp_directory();
    constexpr int N = 4;
    TtyRun runs[N];
    const Program* programs[N - 1] = {&CHANNEL, &BEND, &RAW_ECHO};
    const char* names[N] = {"channel", "bend", "raw echo", "canonical"};
    bool ready = open_canonical(runs[N - 1]);
    for (int i = 0; i < N - 1; ++i)
        ready = ready && start(runs[i], *programs[i], dir) &&
                tty_read_until(runs[i], programs[i]->prompt, 0, WAIT_MS) != std::string::npos;
    std::vector<double> samples[N];
    if (!ready) state.SkipWithError("a program showed no prompt");
    if (ready) {
        for (auto _ : state) {
            double total = 0;
            for (int i = 0; i < N; ++i) {
                double us = time_key(runs[i]);
                if (us < 0) {
                    state.SkipWithError((std::string(names[i]) + " echoed no key").c_str());
                    break;
                }
                samples[i].push_back(us);
                total += us;
            }
            if (state.error_occurred()) break;
            state.SetIterationTime(total / 1e6);
        }
    }
    for (TtyRun& t : runs) tty_close(t);
    remove_directory(dir);
    state.counters["channel_us"] = median(samples[0]);
    state.counters["bend_us"] = median(samples[1]);
    state.counters["raw_echo_us"] = median(samples[2]);
    state.counters["canonical_us"] = median(samples[3]);
}

// --- drawing -----------------------------------------------------------------

constexpr std::string_view SCREEN_CLEAR = "\x1b[H\x1b[2J";

// The bytes of a UTF-8 character.
int utf8_length(uint32_t cp) { return cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4; }

// The visible characters the bytes leave on a cleared 80 x 25 terminal, in
// the bytes of their UTF-8 form.
int visible_bytes(std::string_view drawing) {
    VTerm* vt = vterm_new(25, 80);
    vterm_set_utf8(vt, 1);
    VTermScreen* vs = vterm_obtain_screen(vt);
    vterm_screen_reset(vs, 1);
    vterm_input_write(vt, drawing.data(), drawing.size());
    int bytes = 0;
    for (int r = 0; r < 25; ++r)
        for (int c = 0; c < 80; ++c) {
            VTermScreenCell cell;
            vterm_screen_get_cell(vs, VTermPos{r, c}, &cell);
            for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i]; ++i)
                if (cell.chars[i] != ' ') bytes += utf8_length(cell.chars[i]);
        }
    vterm_free(vt);
    return bytes;
}

// The last menu pass in the output: from the screen clear (with the attribute
// change written just before it, if any) to the end.
std::string_view last_menu_pass(std::string_view out) {
    std::size_t at = out.rfind(SCREEN_CLEAR);
    if (at == std::string_view::npos) return {};
    for (std::string_view sgr : {"\x1b[0m", "\x1b[0;2m"})
        if (at >= sgr.size() && out.substr(at - sgr.size(), sgr.size()) == sgr) at -= sgr.size();
    return out.substr(at);
}

// The menu drawn again after the option x, which is none; false when the
// program did not get there.
bool menu_pass(const Program& p, const std::string& dir, std::string& pass) {
    TtyRun t;
    bool ok = start(t, p, dir) && tty_read_until(t, p.prompt, 0, WAIT_MS) != std::string::npos &&
              tty_send(t, "bench\r") && tty_read_until(t, MENU_PROMPT, 0, WAIT_MS) != std::string::npos;
    tty_settle(t, 100, WAIT_MS);
    std::size_t mark = t.out.size();
    ok = ok && tty_send(t, "x\r") && tty_read_until(t, MENU_PROMPT, mark, WAIT_MS) != std::string::npos;
    tty_settle(t, 100, WAIT_MS);
    pass = std::string(last_menu_pass(std::string_view(t.out).substr(mark)));
    tty_close(t);
    return ok && !pass.empty();
}

void bench_drawing(benchmark::State& state) {
    std::string dir = temp_directory();
    std::string pass[2];
    const Program* programs[2] = {&CHANNEL, &BEND};
    for (auto _ : state) {
        for (int i = 0; i < 2; ++i)
            if (!menu_pass(*programs[i], dir, pass[i]))
                state.SkipWithError((std::string(programs[i]->name) + " drew no menu").c_str());
    }
    remove_directory(dir);
    state.counters["channel_bytes"] = static_cast<double>(pass[0].size());
    state.counters["channel_limit"] = visible_bytes(pass[0]) + static_cast<double>(SCREEN_CLEAR.size());
    state.counters["bend_bytes"] = static_cast<double>(pass[1].size());
    state.counters["bend_limit"] = visible_bytes(pass[1]) + static_cast<double>(SCREEN_CLEAR.size());
}

// --- memory ------------------------------------------------------------------

// A whole run: report name, data, computation, end.
struct WholeRun {
    const Program* program;
    std::string_view keys;
    std::string_view shown;  // what the computation shows on the way
};
const WholeRun WHOLE_RUNS[] = {
    {&CHANNEL,
     "bench\rd\rJan Kowalski\r350\r0.3\r1.2\r80\r3\r2\r2\r0.5\r0.8\r0.9\ro\r\rk\r",
     ">>> ENTER <<<"},
    {&BEND, "bench\rd\r100\r600\r\ro\rk\r", "kat FIM="},
    {&MINIMAL, "", "minimal program"},
};

// The last bytes of a terminal's output, control characters escaped, for a
// message.
std::string tail_of(const std::string& out) {
    std::string t;
    for (unsigned char ch : out.substr(out.size() > 160 ? out.size() - 160 : 0)) {
        if (ch < 32 || ch == 127) {
            const char* hex = "0123456789abcdef";
            t += "\\x";
            t += hex[ch >> 4];
            t += hex[ch & 15];
        } else {
            t += static_cast<char>(ch);
        }
    }
    return t;
}

// The peak resident size of one whole run in KiB, through the launcher that
// reports it; < 0 when the run did not end as it should, with the reason in
// why.
double peak_kib(const WholeRun& w, const std::string& dir, std::string& why) {
    std::string report = dir + "/peak";
    const char* argv[] = {KT_PEAK_RSS_PATH, report.c_str(), w.program->path, nullptr};
    TtyRun t;
    // The keys go in once the program has its terminal in raw mode, at the
    // first prompt; typed earlier, the terminal's line discipline would take
    // them.  From there on they may run ahead of the dialogue.
    bool ok = tty_open(t) && tty_spawn(t, argv, dir.c_str()) &&
              (w.keys.empty() || tty_read_until(t, w.program->prompt, 0, WAIT_MS) != std::string::npos) &&
              tty_send(t, w.keys);
    bool ended = ok && tty_wait_exit(t, 4 * WAIT_MS);
    ok = ended && WIFEXITED(t.status) && WEXITSTATUS(t.status) == 0 && t.out.find(w.shown) != std::string::npos;
    if (!ok)
        why = std::string(w.program->name) + (ended ? " ended with status " + std::to_string(t.status) : " did not end") +
              " after: " + tail_of(t.out);
    tty_close(t);
    double kib = -1;
    std::ifstream in(report);
    if (ok && in >> kib) return kib;
    if (ok) why = std::string(w.program->name) + ": no peak reported";
    return -1;
}

void bench_memory(benchmark::State& state) {
    std::string dir = temp_directory();
    std::vector<double> samples[3];
    for (auto _ : state) {
        for (int i = 0; i < 3; ++i) {
            std::string why;
            double kib = peak_kib(WHOLE_RUNS[i], dir, why);
            if (kib < 0) state.SkipWithError(why.c_str());
            samples[i].push_back(kib);
        }
    }
    remove_directory(dir);
    state.counters["channel_kib"] = median(samples[0]);
    state.counters["bend_kib"] = median(samples[1]);
    state.counters["minimal_kib"] = median(samples[2]);
}

}  // namespace

void register_terminal_benchmarks(BenchRun run) {
    bool smoke = run == BenchRun::smoke;
    benchmark::RegisterBenchmark("startup", bench_startup)->UseManualTime()->Unit(benchmark::kMicrosecond)
        ->Iterations(smoke ? 1 : 100);
    benchmark::RegisterBenchmark("typing", bench_typing)->UseManualTime()->Unit(benchmark::kMicrosecond)
        ->Iterations(smoke ? 1 : 1000);
    benchmark::RegisterBenchmark("drawing", bench_drawing)->Unit(benchmark::kMillisecond)->Iterations(1);
    benchmark::RegisterBenchmark("memory", bench_memory)->Unit(benchmark::kMillisecond)->Iterations(smoke ? 1 : 3);
}
