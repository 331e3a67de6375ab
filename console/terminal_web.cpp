// The terminal of the web edition: the page's terminal (or a test under
// node), reached through the module's JavaScript glue in web/program_pre.js.
// The web build takes this file in place of the POSIX terminal.cpp.
//
// Bytes for the screen go to the page's ktOutput in the order written.  Keys
// come from m.ktInput into a queue of the glue; a read takes a queued key at
// once, and otherwise waits for one, or for its timeout, by suspending the
// program (Asyncify) while the page runs on.  Ctrl-C (byte 3) never enters
// the queue: it raises the break flag, as the native terminal's line
// discipline turns it into SIGINT.  A page has no hang-up and no SIGTERM:
// those never come.
//
// The glue answers a read with a byte or with the results it is handed
// here, TERM_TIMEOUT and TERM_BREAK of terminal.h, so that their values are
// written down in one place.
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

// Without waiting: break_result once the break key came, else the oldest
// queued byte, else none_result.
EM_JS(int, kt_take_byte, (int none_result, int break_result), {
    return ktTakeByte(none_result, break_result);
});

// Suspends the program until a key comes: break_result on the break key,
// else the byte; timeout_result when timeout_ms (-1 for none) passed first.
// Only called with the queue empty and the break flag down.
EM_JS(int, kt_wait_byte, (int timeout_ms, int timeout_result, int break_result), {
    return ktWaitByte(timeout_ms, timeout_result, break_result);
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
    int b = kt_take_byte(TERM_TIMEOUT, TERM_BREAK);
    if (b != TERM_TIMEOUT || timeout_ms == 0) return b;
    return kt_wait_byte(timeout_ms, TERM_TIMEOUT, TERM_BREAK);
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
