// The native side of the web benchmark's pasted session: bend in a
// pseudo-terminal with the report c:many.txt and a first layout (rm 100,
// l 600), then LAYOUTS more layouts and the end pasted at once, the same keys
// bench/web/page_bench.js pastes into the page.  Prints the median time from
// the paste to the program's end over RUNS runs and the report's size:
//
//   paste_twin BEND LAYOUTS RUNS
//   paste_ms 181.4
//   report_bytes 231489
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/tty_run.h"

namespace {

constexpr int WAIT_MS = 20000;
const char* const MENU = "wybierz opcje";

// One run: the milliseconds from the paste to the end, or < 0 when the run
// failed; size gets the report's bytes.
double one_run(const char* bend, int layouts, long& size) {
    std::string dir = temp_directory();
    TtyRun t;
    const char* argv[] = {bend, nullptr};
    std::string keys;
    for (int k = 0; k < layouts; ++k) keys += "o\rd\r100\r600\r\r";
    keys += "o\rk\r";
    bool ok = tty_open(t) && tty_spawn(t, argv, dir.c_str()) &&
              tty_read_until(t, "Nazwa zbioru wynik", 0, WAIT_MS) != std::string::npos &&
              tty_send(t, "many\r") && tty_read_until(t, MENU, 0, WAIT_MS) != std::string::npos;
    std::size_t mark = t.out.size();
    ok = ok && tty_send(t, "d\r100\r600\r") &&
         tty_read_until(t, "nacisnij ENTER", mark, WAIT_MS) != std::string::npos;
    mark = t.out.size();
    ok = ok && tty_send(t, "\r") && tty_read_until(t, MENU, mark, WAIT_MS) != std::string::npos;
    tty_settle(t, 100, WAIT_MS);
    auto start = std::chrono::steady_clock::now();
    ok = ok && tty_send(t, keys) && tty_wait_exit(t, WAIT_MS);
    auto end = std::chrono::steady_clock::now();
    ok = ok && WIFEXITED(t.status) && WEXITSTATUS(t.status) == 0;
    struct stat st;
    size = ok && stat((dir + "/c:many.txt").c_str(), &st) == 0 ? static_cast<long>(st.st_size) : -1;
    tty_close(t);
    remove_directory(dir);
    return ok ? std::chrono::duration<double, std::milli>(end - start).count() : -1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: paste_twin BEND LAYOUTS RUNS\n");
        return 2;
    }
    // The program runs in a directory of its own: its path from here, whole.
    char bend[PATH_MAX];
    if (!realpath(argv[1], bend)) {
        std::fprintf(stderr, "paste_twin: no %s\n", argv[1]);
        return 2;
    }
    int layouts = std::atoi(argv[2]), runs = std::atoi(argv[3]);
    std::vector<double> times;
    long size = -1;
    for (int r = 0; r < runs; ++r) {
        double ms = one_run(bend, layouts, size);
        if (ms < 0 || size < 0) {
            std::fprintf(stderr, "paste_twin: run %d of %s failed\n", r + 1, bend);
            return 1;
        }
        times.push_back(ms);
    }
    std::sort(times.begin(), times.end());
    std::size_t n = times.size();
    double median = n % 2 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2;
    std::printf("paste_ms %.1f\nreport_bytes %ld\n", median, size);
    return 0;
}
