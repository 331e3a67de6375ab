// The terminal of the web edition: the page's terminal (or a test under
// node), reached through the module's JavaScript glue in web/program_pre.js.
//
// Bytes for the screen go to the page's ktOutput in the order written.  Keys
// come from m.ktInput into a queue of the glue; a read waits for them, or
// for its timeout, by suspending the program (Asyncify) while the page runs
// on.  Ctrl-C (byte 3) never enters the queue: it raises the break flag, as
// the native terminal's line discipline turns it into SIGINT.  A page has no
// hang-up and no SIGTERM: those never come.
#include <emscripten.h>

#include "console/screen.h"
#include "console/terminal.h"

// clang-format off
EM_JS(void, kt_write, (const char* bytes, int n), {
    ktWriteOut(HEAPU8.slice(bytes, bytes + n));
});

EM_JS(void, kt_size, (int* cols, int* rows), {
    var size = ktTerminalSize();
    HEAP32[cols >> 2] = size.cols;
    HEAP32[rows >> 2] = size.rows;
});

EM_JS(int, kt_break_flag, (), {
    return ktBreakRaised() ? 1 : 0;
});

// A byte of the queue, -2 on the break key, -1 when the timeout (ms, -1 for
// none) passed first.
EM_JS(int, kt_wait_byte, (int timeout_ms), {
    return ktWaitByte(timeout_ms);
});

// Sleeps the milliseconds, less when the break key comes.
EM_JS(void, kt_wait_pause, (int ms), {
    return ktWaitPause(ms);
});
// clang-format on

namespace {

bool opened = false;
bool restored = false;

}  // namespace

void terminal_size(int* cols, int* rows) { kt_size(cols, rows); }

int terminal_open() {
    int cols, rows;
    terminal_size(&cols, &rows);
    if (terminal_too_small(cols, rows)) return -1;
    opened = true;
    kt_write(SCREEN_SETUP, sizeof SCREEN_SETUP - 1);
    return 0;
}

int terminal_read_byte(int timeout_ms) {
    int b = kt_wait_byte(timeout_ms);
    if (b == -2) return TERM_BREAK;
    if (b == -1) return TERM_TIMEOUT;
    return b;
}

bool terminal_write(const char* bytes, int n) {
    if (n > 0) kt_write(bytes, n);
    return true;
}

void terminal_pause_ms(unsigned ms) {
    if (!kt_break_flag()) kt_wait_pause(static_cast<int>(ms));
}

bool terminal_break_pressed() { return kt_break_flag() != 0; }

int terminal_stop_signal() { return 0; }

// In the page, standard output is the terminal itself.
bool terminal_is_stdout() { return true; }

void terminal_restore(int col, int row) {
    if (!opened || restored) return;
    restored = true;
    char seq[40];
    kt_write(seq, screen_restore_sequence(seq, col, row));
}
