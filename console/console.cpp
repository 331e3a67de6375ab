// The console dialogue (console/console.h) on the screen model, the terminal
// and the line editor, and the ends the console decides: the break key, a stop
// signal, a lost terminal.
#include "console/console.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <unistd.h>

#include "runtime/number_parse.h"
#include "console/terminal.h"
#include "runtime/fatal_stop.h"

namespace {

Console the_console;
Console* active = nullptr;  // the console the fatal stop gives back

void flush(Console& con);

// Writes what the screen holds for the terminal, a failure ignored: on the
// ways out, where the ending itself must go on.
void write_pending(Console& con) {
    if (con.screen.out_len > 0) con.write_bytes(con.screen.out, con.screen.out_len);
    con.screen.out_len = 0;
}

// The ends of a run that the console itself decides.
[[noreturn]] void end_on_break(Console& con) {
    // Once: a break during the ending below must not come back here.  What
    // the screen still held goes out first, then the ^C after it.
    write_pending(con);
    screen_put(con.screen, '^');
    screen_put(con.screen, 'C');
    screen_put(con.screen, 13);
    screen_put(con.screen, 10);
    con.write_bytes(con.screen.out, con.screen.out_len);
    con.screen.out_len = 0;
    terminal_restore(con.screen.col, con.screen.row);
    _exit(255);
}

[[noreturn]] void end_on_signal(Console& con, int sig) {
    write_pending(con);
    terminal_restore(con.screen.col, con.screen.row);
    signal(sig, SIG_DFL);
    raise(sig);
    _exit(128 + sig);
}

[[noreturn]] void end_on_lost_terminal(Console& con) {
    terminal_restore(con.screen.col, con.screen.row);
    _exit(1);
}

void check_signals(Console& con) {
    if (terminal_break_pressed()) end_on_break(con);
    if (int sig = terminal_stop_signal()) end_on_signal(con, sig);
}

void flush(Console& con) {
    if (con.screen.out_len == 0) return;
    bool ok = con.write_bytes(con.screen.out, con.screen.out_len);
    con.screen.out_len = 0;
    if (!ok) end_on_lost_terminal(con);
}

// Before the message of the fatal stop.  Nothing here may end the program:
// a failing write is ignored, so that the message and its code still follow.
void fatal_cleanup() {
    if (!active) return;
    Console& con = *active;
    active = nullptr;
    write_pending(con);
    terminal_restore(con.screen.col, con.screen.row);
}

// The next key's character code, through the key decoder.
int next_key(Console& con) {
    for (;;) {
        flush(con);
        int b = con.read_byte(key_decoder_pending(con.keys) ? ESC_WAIT_MS : -1);
        if (b == TERM_TIMEOUT) {
            int code = key_decoder_timeout(con.keys);
            if (code != KEY_NONE) return code;
            continue;
        }
        if (b == TERM_BREAK) end_on_break(con);
        if (b == TERM_STOP) end_on_signal(con, terminal_stop_signal());
        if (b < 0) end_on_lost_terminal(con);
        int code = key_decoder_feed(con.keys, static_cast<unsigned char>(b));
        if (code != KEY_NONE) return code;
    }
}

// The line editor: keys until Enter; the line becomes the pending input.
void edit_line(Console& con) {
    line_edit_begin(con.line);
    for (;;) {
        int code = next_key(con);
        bool done = line_edit_key(con.line, con.screen, code);
        flush(con);
        check_signals(con);
        if (done) return;
    }
}

void need_input(Console& con) {
    if (!input_pending(con.line)) edit_line(con);
}

void discard_line(Console& con) { con.line.pos = con.line.end; }

bool is_blank(unsigned char c) { return c == ' ' || c == 13 || c == 10; }

// The word of a number: blanks and line ends skipped, reading further lines
// as needed; then up to max characters before the next blank or line end.
// The rest of the line is discarded.
int read_word(Console& con, char* word, int max) {
    for (;;) {
        need_input(con);
        while (input_pending(con.line) && is_blank(con.line.buf[con.line.pos])) ++con.line.pos;
        if (input_pending(con.line)) break;
    }
    int n = 0;
    while (n < max && con.line.buf[con.line.pos] != ' ' && con.line.buf[con.line.pos] != 13)
        word[n++] = static_cast<char>(con.line.buf[con.line.pos++]);
    discard_line(con);
    return n;
}

}  // namespace

void console_init(Console& con, int (*read_byte)(int), bool (*write_bytes)(const char*, int)) {
    screen_init(con.screen, ATTR_NORMAL);
    input_line_init(con.line);
    key_decoder_init(con.keys);
    con.read_byte = read_byte;
    con.write_bytes = write_bytes;
}

Console& console_open(const char* program) {
    int err = terminal_open();
    if (err != 0) {
        char msg[200];
        if (err < 0) {
            int cols, rows;
            terminal_size(&cols, &rows);
            std::snprintf(
                msg, sizeof msg,
                "%s: the terminal must have at least 80 columns and 25 rows (it has %d x %d)\n",
                program, cols, rows);
        } else {
            std::snprintf(msg, sizeof msg, "%s: no terminal to talk on (/dev/tty: %s)\n", program,
                          std::strerror(err));
        }
        [[maybe_unused]] ssize_t w = write(STDERR_FILENO, msg, std::strlen(msg));
        _exit(1);
    }
    console_init(the_console, terminal_read_byte, terminal_write);
    console_set_fatal_cleanup(the_console);
    return the_console;
}

void console_set_fatal_cleanup(Console& con) {
    active = &con;
    set_fatal_cleanup(fatal_cleanup);
}

void console_check_signals(Console& con) { check_signals(con); }

void console_flush(Console& con) { flush(con); }

void console_close(Console& con) {
    flush(con);
    terminal_restore(con.screen.col, con.screen.row);
}

void write_text(Console& con, std::string_view text) {
    check_signals(con);
    for (char c : text) {
        if (screen_out_room(con.screen) < 64) flush(con);
        screen_put(con.screen, static_cast<unsigned char>(c));
    }
}

void clear_screen(Console& con) {
    check_signals(con);
    screen_clear(con.screen);
}

void move_cursor(Console& con, int col, int row) {
    check_signals(con);
    screen_move(con.screen, col, row);
}

void dim_text(Console& con) { con.screen.attr &= static_cast<unsigned char>(~ATTR_BRIGHT); }

void normal_text(Console& con) { con.screen.attr = con.screen.normal; }

void pause_ms(Console& con, std::uint16_t ms) {
    check_signals(con);
    flush(con);
    if (ms > 0) terminal_pause_ms(ms);
    check_signals(con);
}

int read_option(Console& con) {
    check_signals(con);
    need_input(con);
    unsigned char c = con.line.buf[con.line.pos];
    discard_line(con);
    return c == 13 ? NO_OPTION : c;
}

int read_menu_option(Console& con) {
    int option = read_option(con);
    if (option != NO_OPTION) {
        char c = static_cast<char>(option);
        write_text(con, std::string_view(&c, 1));
    }
    write_text(con, "\r\n");
    return option;
}

int read_text(Console& con, char* out, int max) {
    check_signals(con);
    need_input(con);
    int n = 0;
    while (n < max && con.line.buf[con.line.pos] != 13)
        out[n++] = static_cast<char>(con.line.buf[con.line.pos++]);
    discard_line(con);
    return n;
}

[[gnu::noinline]] Real read_number(Console& con) {
    check_signals(con);
    char word[REAL_WORD_MAX];
    int n = read_word(con, word, REAL_WORD_MAX);
    double value;
    if (!parse_real(std::string_view(word, static_cast<size_t>(n)), &value))
        fatal_stop_at(106, __builtin_return_address(0));
    return Real(value);
}

[[gnu::noinline]] std::int32_t read_integer(Console& con) {
    check_signals(con);
    char word[INTEGER_WORD_MAX];
    int n = read_word(con, word, INTEGER_WORD_MAX);
    std::int32_t value;
    if (!parse_integer(std::string_view(word, static_cast<size_t>(n)), &value))
        fatal_stop_at(106, __builtin_return_address(0));
    return value;
}

void wait_for_enter(Console& con) {
    check_signals(con);
    need_input(con);
    discard_line(con);
}
