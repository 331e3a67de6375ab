// The input line and its editing keys (console/line_editor.h).
#include "console/line_editor.h"

void input_line_init(InputLine& in) {
    for (unsigned char& b : in.buf) b = 0;
    // Before the first line there is nothing to recall: the "previous line"
    // is empty.
    in.buf[0] = 13;
    in.buf[1] = 10;
    in.len = 0;
    in.pos = 0;
    in.end = 0;
}

void line_edit_begin(InputLine& in) {
    in.len = 0;
    in.pos = 0;
    in.end = 0;
}

static void rub_out(InputLine& in, Screen& s) {
    if (in.len == 0) return;
    --in.len;
    screen_put(s, 8);
    screen_put(s, ' ');
    screen_put(s, 8);
}

static void append(InputLine& in, Screen& s, unsigned char c) {
    in.buf[in.len++] = c;
    screen_put(s, c);
}

// One character of the previous line stands behind the current length as
// long as the buffer holds a character there (its line end stops recall).
static bool can_recall(const InputLine& in) {
    return in.len < LINE_MAX_CHARS && in.buf[in.len] >= 32;
}

bool line_edit_key(InputLine& in, Screen& s, int code) {
    if (code >= 32 && code <= 255) {
        if (in.len < LINE_MAX_CHARS) append(in, s, static_cast<unsigned char>(code));
        return false;
    }
    switch (code) {
    case 8:   // Backspace, Ctrl-H
    case 19:  // Ctrl-S
        rub_out(in, s);
        return false;
    case 27:  // Esc
    case 1:   // Ctrl-A
        while (in.len > 0) rub_out(in, s);
        return false;
    case 4:  // Ctrl-D: one character of the previous line
        if (can_recall(in)) append(in, s, in.buf[in.len]);
        return false;
    case 6:  // Ctrl-F: the rest of the previous line
        while (can_recall(in)) append(in, s, in.buf[in.len]);
        return false;
    case 13:  // Enter
        screen_put(s, 13);
        screen_put(s, 10);
        in.buf[in.len] = 13;
        in.buf[in.len + 1] = 10;
        in.pos = 0;
        in.end = in.len + 2;
        return true;
    default:  // Ctrl-Z and every other code below 32
        return false;
    }
}
