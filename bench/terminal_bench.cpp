// The programs as a terminal meets them, each figure beside its limit:
//
//   startup  exec to the report-name prompt on the terminal, against a minimal
//            C++ program that opens /dev/tty and writes one line; beside
//            them, for reference, the same program linked against the shared
//            C++ library, which channel and bend, using nothing of it, leave
//            out as the minimal program does;
//   typing   a key written into the terminal to its echo coming back, at the
//            report-name prompt, against a program that does nothing but
//            echo in raw mode (a line editor must see every key, so no echo
//            of ours can be cheaper); beside them, for reference, the
//            kernel's own echo of a terminal in canonical mode;
//   drawing  the bytes of one pass of the menu (the menu drawn again after an
//            option that is none), against the fewest bytes that put the
//            menu's characters in their places on a cleared terminal, cursor
//            movements and attribute changes counted (fewest_bytes);
//            beside it the visible characters alone plus one screen clear;
//   memory   the peak resident size of a whole run (start-up, data,
//            computation, k), against the minimal program, and the same
//            reference.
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
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "bench/bench.h"
#include "bench/tty_run.h"
#include "runtime/cp852.h"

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
const Program MINIMAL_CXX{"minimal on the C++ library", KT_MINIMAL_CXX_PATH, "minimal program"};
const Program RAW_ECHO{"raw echo", KT_RAW_ECHO_PATH, "raw echo:"};

constexpr std::string_view MENU_PROMPT = "wybierz opcje -";

double microseconds(Clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
}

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
    bool ok = tty_spawn(t, argv, dir.c_str()) &&
              tty_read_until(t, p.prompt, 0, WAIT_MS) != std::string::npos;
    auto t1 = Clock::now();
    if (&p == &MINIMAL || &p == &MINIMAL_CXX)
        ok = ok && tty_wait_exit(t, WAIT_MS) && WIFEXITED(t.status) && WEXITSTATUS(t.status) == 0;
    tty_close(t);
    return ok ? microseconds(t1 - t0) : -1;
}

void bench_startup(benchmark::State& state) {
    std::string dir = temp_directory();
    std::vector<double> samples[4];
    const Program* programs[4] = {&CHANNEL, &BEND, &MINIMAL, &MINIMAL_CXX};
    // The order is drawn anew each iteration (from a fixed seed, the same
    // every run): the start right after another's runs slower, most after
    // the reference on the C++ library (some 0.1 ms on this machine), and a
    // fixed order would charge that to the one that always follows it.
    int order[4] = {0, 1, 2, 3};
    std::minstd_rand draw(4);
    for (auto _ : state) {
        double total = 0;
        std::shuffle(order, order + 4, draw);
        for (int i : order) {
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
    state.counters["minimal_cxx_us"] = median(samples[3]);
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
    ok =
        ok && tty_send(t, "\x7f") && tty_read_until(t, "\b \b", mark, WAIT_MS) != std::string::npos;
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

// The screen a drawing leaves on a cleared 80 x 25 terminal: each cell's
// character in UTF-8 (empty for a blank), whether it is dim, the cursor, and
// whether text written next is dim.
//
// libvterm keeps no dim attribute, so a drawing is shown to it with every dim
// (SGR 2) read as bold (SGR 1); the menus use no bold of their own.
struct Screen {
    std::string text[25][80];
    bool dim[25][80] = {};
    int row = 0, col = 0;
    bool pen_dim = false;
};

std::string dim_as_bold(std::string_view drawing) {
    std::string out(drawing);
    for (std::size_t at = out.find("\x1b["); at != std::string::npos;
         at = out.find("\x1b[", at + 2)) {
        std::size_t end = out.find_first_not_of("0123456789;", at + 2);
        if (end == std::string::npos || out[end] != 'm') continue;
        for (std::size_t k = at + 2; k < end; ++k)
            if (out[k] == '2' && (out[k - 1] == '[' || out[k - 1] == ';') &&
                (out[k + 1] == ';' || out[k + 1] == 'm'))
                out[k] = '1';
    }
    return out;
}

void put_utf8(std::string& out, uint32_t cp) {
    char bytes[4];
    out.append(bytes, static_cast<std::size_t>(unicode_to_utf8(cp, bytes)));
}

Screen screen_of(std::string_view drawing) {
    VTerm* vt = vterm_new(25, 80);
    vterm_set_utf8(vt, 1);
    VTermScreen* vs = vterm_obtain_screen(vt);
    vterm_screen_reset(vs, 1);
    std::string shown = dim_as_bold(drawing);
    vterm_input_write(vt, shown.data(), shown.size());
    Screen screen;
    for (int r = 0; r < 25; ++r)
        for (int c = 0; c < 80; ++c) {
            VTermScreenCell cell;
            vterm_screen_get_cell(vs, VTermPos{r, c}, &cell);
            for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i]; ++i)
                if (cell.chars[i] != ' ') put_utf8(screen.text[r][c], cell.chars[i]);
            screen.dim[r][c] = !screen.text[r][c].empty() && cell.attrs.bold;
        }
    VTermState* state = vterm_obtain_state(vt);
    VTermPos cursor;
    vterm_state_get_cursorpos(state, &cursor);
    screen.row = cursor.row;
    screen.col = cursor.col;
    VTermValue bold;
    vterm_state_get_penattr(state, VTERM_ATTR_BOLD, &bold);
    screen.pen_dim = bold.boolean != 0;
    vterm_free(vt);
    return screen;
}

bool same_screen(const Screen& a, const Screen& b) {
    for (int r = 0; r < 25; ++r)
        for (int c = 0; c < 80; ++c)
            if (a.text[r][c] != b.text[r][c] || a.dim[r][c] != b.dim[r][c]) return false;
    return a.row == b.row && a.col == b.col && a.pen_dim == b.pen_dim;
}

std::string csi(int n, char final) {
    return "\x1b[" + (n == 1 ? std::string() : std::to_string(n)) + final;
}

const std::string& shorter(const std::string& a, const std::string& b) {
    return b.size() < a.size() ? b : a;
}

// The fewest bytes that take the cursor from (row, col) to (to_row, to_col),
// counted from 0, on a terminal that does no output processing (a line feed
// keeps the column): an absolute position (CSI row;col H, its parts left out
// where they are 1), or a move down (line feeds, CSI n B) or up (CSI n A)
// followed by a move along the row (blanks or CSI n C to the right; back
// spaces, CSI n D, or a carriage return and then blanks or CSI n C to the
// left).  Blanks move the cursor only over cells that stay blank.
std::string cheapest_move(const Screen& target, int row, int col, int to_row, int to_col) {
    if (row == to_row && col == to_col) return {};
    auto blank = [&](int from, int to) {
        for (int c = from; c < to; ++c)
            if (!target.text[to_row][c].empty()) return false;
        return true;
    };
    auto rightwards = [&](int from, int to) {
        std::string by_csi = csi(to - from, 'C');
        return blank(from, to)
                   ? shorter(std::string(static_cast<std::size_t>(to - from), ' '), by_csi)
                   : by_csi;
    };
    std::string absolute = "\x1b[" + (to_row == 0 ? std::string() : std::to_string(to_row + 1)) +
                           (to_col == 0 ? std::string() : ";" + std::to_string(to_col + 1)) + "H";
    int down = to_row - row;
    std::string vertical;
    if (down > 0)
        vertical = shorter(std::string(static_cast<std::size_t>(down), '\n'), csi(down, 'B'));
    if (down < 0) vertical = csi(-down, 'A');
    std::string along;
    if (to_col > col) along = rightwards(col, to_col);
    if (to_col < col) {
        along = shorter(std::string(static_cast<std::size_t>(col - to_col), '\b'),
                        csi(col - to_col, 'D'));
        along = shorter(along, "\r" + (to_col == 0 ? std::string() : rightwards(0, to_col)));
    }
    return shorter(absolute, vertical + along);
}

// The fewest bytes that put the characters of a drawing in their places: one
// screen clear, then row by row each character, the cheapest cursor movement
// before it where the cursor is not there already and, where its attribute
// differs from the one before, the shortest attribute change (to dim CSI 2 m,
// back to normal CSI m); at the end the cursor is moved to where the drawing
// leaves it, in the attribute it leaves.  The bytes are built, not only
// counted, and must leave the drawing's screen.
std::string fewest_bytes(const Screen& target) {
    std::string out(SCREEN_CLEAR);
    int row = 0, col = 0;
    bool dim = false;
    auto pen = [&](bool to_dim) {
        if (to_dim != dim) out += to_dim ? "\x1b[2m" : "\x1b[m";
        dim = to_dim;
    };
    for (int r = 0; r < 25; ++r)
        for (int c = 0; c < 80; ++c) {
            if (target.text[r][c].empty()) continue;
            out += cheapest_move(target, row, col, r, c);
            pen(target.dim[r][c]);
            out += target.text[r][c];
            row = r;
            col = c + 1;
        }
    // Blanks of the final move are written in the attribute in force, which
    // the screen cannot show: the order of the two does not matter.
    out += cheapest_move(target, row, col, target.row, target.col);
    pen(target.pen_dim);
    return out;
}

int visible_bytes(const Screen& screen) {
    int n = 0;
    for (const auto& row : screen.text)
        for (const std::string& cell : row) n += static_cast<int>(cell.size());
    return n;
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
              tty_send(t, "bench\r") &&
              tty_read_until(t, MENU_PROMPT, 0, WAIT_MS) != std::string::npos;
    tty_settle(t, 100, WAIT_MS);
    std::size_t mark = t.out.size();
    ok = ok && tty_send(t, "x\r") &&
         tty_read_until(t, MENU_PROMPT, mark, WAIT_MS) != std::string::npos;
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
    const char* names[2] = {"channel", "bend"};
    for (int i = 0; i < 2 && !state.error_occurred(); ++i) {
        Screen menu = screen_of(pass[i]);
        std::string limit = fewest_bytes(menu);
        if (!same_screen(screen_of(limit), menu))
            state.SkipWithError(
                (std::string(names[i]) + ": the limit's bytes do not draw the menu").c_str());
        std::string name = names[i];
        state.counters[name + "_bytes"] = static_cast<double>(pass[i].size());
        state.counters[name + "_limit"] = static_cast<double>(limit.size());
        state.counters[name + "_visible"] =
            visible_bytes(menu) + static_cast<double>(SCREEN_CLEAR.size());
    }
}

// --- memory ------------------------------------------------------------------

// A whole run: report name, data, computation, end.
struct WholeRun {
    const Program* program;
    std::string_view keys;
    std::string_view shown;  // what the computation shows on the way
};
const WholeRun WHOLE_RUNS[] = {
    {&CHANNEL, "bench\rd\rJan Kowalski\r350\r0.3\r1.2\r80\r3\r2\r2\r0.5\r0.8\r0.9\ro\r\rk\r",
     ">>> ENTER <<<"},
    {&BEND, "bench\rd\r100\r600\r\ro\rk\r", "kat FIM="},
    {&MINIMAL, "", "minimal program"},
    {&MINIMAL_CXX, "", "minimal program"},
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
    bool ok =
        tty_open(t) && tty_spawn(t, argv, dir.c_str()) &&
        (w.keys.empty() || tty_read_until(t, w.program->prompt, 0, WAIT_MS) != std::string::npos) &&
        tty_send(t, w.keys);
    bool ended = ok && tty_wait_exit(t, 4 * WAIT_MS);
    ok = ended && WIFEXITED(t.status) && WEXITSTATUS(t.status) == 0 &&
         t.out.find(w.shown) != std::string::npos;
    if (!ok)
        why = std::string(w.program->name) +
              (ended ? " ended with status " + std::to_string(t.status) : " did not end") +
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
    std::vector<double> samples[4];
    for (auto _ : state) {
        for (int i = 0; i < 4; ++i) {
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
    state.counters["minimal_cxx_kib"] = median(samples[3]);
}

}  // namespace

void register_terminal_benchmarks(BenchRun run) {
    bool smoke = run == BenchRun::smoke;
    benchmark::RegisterBenchmark("startup", bench_startup)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond)
        ->Iterations(smoke ? 1 : 100);
    benchmark::RegisterBenchmark("typing", bench_typing)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond)
        ->Iterations(smoke ? 1 : 1000);
    benchmark::RegisterBenchmark("drawing", bench_drawing)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    benchmark::RegisterBenchmark("memory", bench_memory)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(smoke ? 1 : 3);
}
