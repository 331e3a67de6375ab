// The controlling terminal: taken over in raw mode at start, given back as it
// was at every end.  The terminal is /dev/tty whatever standard input and
// output are connected to.
//
// Signals only set flags here: Ctrl-C (SIGINT) is the break key; SIGTERM and
// SIGHUP ask the program to end.  A waiting read wakes at once for either.
//
// Two implementations, chosen by the build: terminal.cpp, the POSIX one
// described here, and terminal_web.cpp, the web page's (web/CMakeLists.txt).
#pragma once

// Results of terminal_read_byte besides a byte 0 to 255.
inline constexpr int TERM_TIMEOUT = -1;  // nothing within the wait
inline constexpr int TERM_BREAK = -2;    // the break key was pressed
inline constexpr int TERM_STOP = -3;     // SIGTERM or SIGHUP arrived
inline constexpr int TERM_LOST = -4;     // the terminal hung up or read end-of-file

// Opens /dev/tty, saves its modes, switches it to raw mode, installs the
// signal handlers and limits scrolling to the program's 25 rows.  Returns 0,
// or the errno of the failure with nothing changed.  When the terminal is
// known to be smaller than 80 x 25, returns -1 and changes nothing.
int terminal_open();

// The size the terminal reports, 0 where unknown; after terminal_open has
// refused a terminal, the size it found there.
void terminal_size(int* cols, int* rows);

// One byte of keyboard input, waiting at most timeout_ms (-1: as long as it
// takes), or one of the TERM_ results.
int terminal_read_byte(int timeout_ms);

// Writes all the bytes.  Returns false when the terminal is gone.
bool terminal_write(const char* bytes, int n);

// Sleeps the milliseconds; returns early when a signal flag is raised.
void terminal_pause_ms(unsigned ms);

bool terminal_break_pressed();
// The stop signal that arrived (SIGTERM or SIGHUP), or 0.
int terminal_stop_signal();

// True when standard output is this terminal itself.
bool terminal_is_stdout();

// Gives the terminal back: the saved modes, the full scroll region, plain
// attributes, and the cursor at (col, row) where the screen shows it.  Safe to
// call more than once; only the first call acts.
void terminal_restore(int col, int row);
