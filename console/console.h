// The console dialogue: the screen, the keyboard read a line at a time
// through the line editor, and the operations the programs converse with.
//
// Every console operation first tests the break key and the stop signals.
// The changes of the screen gather in its output buffer and go to the
// terminal in one write whenever the program waits (for a key, a pause, a
// report file that is not ready) or ends, however it ends.
#pragma once

#include <cstdint>
#include <string_view>

#include "console/keyboard.h"
#include "console/line_editor.h"
#include "console/screen.h"
#include "runtime/real.h"

struct Console {
    Screen screen;
    InputLine line;
    KeyDecoder keys;
    // Where keyboard bytes come from and screen bytes go: the terminal, or a
    // script in the tests.  read_byte returns a byte or a TERM_ result.
    int (*read_byte)(int timeout_ms);
    bool (*write_bytes)(const char* bytes, int n);
};

inline constexpr int NO_OPTION = -1;

// Takes over the controlling terminal for the program of that name.  Without
// a terminal (or with one smaller than 80 x 25) it writes one line on
// standard error and ends the program with status 1.
Console& console_open(const char* program);

// Sets up a console on other byte sources (the tests).
void console_init(Console& con, int (*read_byte)(int), bool (*write_bytes)(const char*, int));

// The normal end: the terminal given back, the screen as it is.
void console_close(Console& con);

// Ends the program as a prompt does when the break key has been pressed
// ("^C" at the cursor, then status 255) or a stop signal has arrived, and
// returns otherwise.  For the operations outside the console that may wait,
// such as a report file that is not ready to take its bytes.
void console_check_signals(Console& con);

// Writes what the screen holds for the terminal now: before an operation
// outside the console that may wait, or that writes to the same terminal.
void console_flush(Console& con);

// The fatal stop gives this console back before its message: what the
// screen still holds is written out, then the terminal is restored.  A
// terminal that has gone meanwhile changes nothing of the message or the
// status.  console_open does it for the terminal; the tests for a console of
// their own.
void console_set_fatal_cleanup(Console& con);

// Writing.
void write_text(Console& con, std::string_view text);

// Screen control.
void clear_screen(Console& con);
void move_cursor(Console& con, int col, int row);
void dim_text(Console& con);
void normal_text(Console& con);
void pause_ms(Console& con, std::uint16_t ms);

// Reading.  Each takes pending input, or lets the line editor read a line.
int read_option(Console& con);  // a byte, or NO_OPTION for an empty line
// The choice of a menu: read_option, then the option character written back
// at the cursor, followed by a line end.
int read_menu_option(Console& con);
Real read_number(Console& con);
std::int32_t read_integer(Console& con);
// A text of at most max characters (1 to 255) into out; returns its length.
int read_text(Console& con, char* out, int max);
void wait_for_enter(Console& con);
