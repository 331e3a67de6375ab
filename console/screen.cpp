// The 80 x 25 text screen (console/screen.h) and the bytes that bring a
// terminal to show it.
#include "console/screen.h"

#include "runtime/cp852.h"

namespace {

void emit_str(Screen& s, const char* str) {
    int n = 0;
    while (str[n]) ++n;
    screen_emit(s, str, n);
}

int put_decimal(char* out, int v) {
    char tmp[12];
    int n = 0;
    do {
        tmp[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v > 0);
    for (int i = 0; i < n; ++i) out[i] = tmp[n - 1 - i];
    return n;
}

// The pen that draws an attribute: 1 faint (bit 3 clear), 0 normal.
int pen_of(unsigned char attr) { return (attr & ATTR_BRIGHT) == 0 ? 1 : 0; }

// Makes the terminal draw with the current attribute.
void use_attr(Screen& s) {
    int pen = pen_of(s.attr);
    if (s.pen == pen) return;
    emit_str(s, pen ? "\x1b[0;2m" : "\x1b[0m");
    s.pen = pen;
}

// --- Blanks the terminal already shows --------------------------------------

bool skip_open(const Screen& s) { return s.skip_at >= 0 && s.skip_end == s.out_len; }

// Whether the blank about to be written at the cursor is shown already.
bool blank_shown(const Screen& s, unsigned char byte) {
    if (byte != ' ' || !s.shown) return false;
    const Cell& cell = s.cells[s.row - 1][s.col - 1];
    return cell.ch == ' ' && cell.attr == s.attr;
}

// One more blank held back: the movement at the end of the buffer is
// written anew, as blanks while they are the shorter form (up to three) and
// the terminal draws with their attribute, else as CSI n C.
void hold_back_blank(Screen& s) {
    if (skip_open(s)) {
        s.out_len = s.skip_at;
    } else {
        s.skip_at = s.out_len;
        s.skip_cols = 0;
        s.skip_blanks = true;
    }
    ++s.skip_cols;
    s.skip_blanks = s.skip_blanks && s.pen == pen_of(s.attr);
    char seq[16];
    int n = 0;
    if (s.skip_blanks && s.skip_cols <= 3) {
        while (n < s.skip_cols) seq[n++] = ' ';
    } else {
        seq[n++] = '\x1b';
        seq[n++] = '[';
        if (s.skip_cols > 1) n += put_decimal(seq + n, s.skip_cols);
        seq[n++] = 'C';
    }
    if (n <= screen_out_room(s))
        for (int i = 0; i < n; ++i) s.out[s.out_len++] = seq[i];
    s.skip_end = s.out_len;
}

// The movement over held-back blanks is not needed: what follows puts the
// cursor anew.
void drop_held_back(Screen& s) {
    if (skip_open(s)) s.out_len = s.skip_at;
    s.skip_at = -1;
}

void blank_row(Screen& s, int row) {
    for (int c = 0; c < SCREEN_COLS; ++c) s.cells[row][c] = Cell{' ', s.attr};
}

// The cursor one row down; below row 25 the screen scrolls up by one row.
// The terminal does the same on a line feed at the bottom of its scroll
// region, which is set to rows 1 to 25.
void line_down(Screen& s) {
    if (s.row < SCREEN_ROWS) {
        ++s.row;
        return;
    }
    for (int r = 0; r + 1 < SCREEN_ROWS; ++r)
        for (int c = 0; c < SCREEN_COLS; ++c) s.cells[r][c] = s.cells[r + 1][c];
    blank_row(s, SCREEN_ROWS - 1);
}

}  // namespace

void screen_emit(Screen& s, const char* bytes, int n) {
    s.skip_at = -1;                      // a movement over held-back blanks stays as it is
    if (n > screen_out_room(s)) return;  // callers write out long before this
    for (int i = 0; i < n; ++i) s.out[s.out_len++] = bytes[i];
}

void screen_init(Screen& s, unsigned char normal) {
    s.normal = normal;
    s.attr = normal;
    for (int r = 0; r < SCREEN_ROWS; ++r) blank_row(s, r);
    s.col = 1;
    s.row = 1;
    s.out_len = 0;
    s.pen = -1;
    s.shown = false;  // what the terminal shows before the first clear is unknown
    s.skip_at = -1;
    s.skip_end = 0;
    s.skip_cols = 0;
    s.skip_blanks = false;
}

void screen_put(Screen& s, unsigned char byte) {
    switch (byte) {
    case 13:
        drop_held_back(s);
        s.col = 1;
        screen_emit(s, "\r", 1);
        return;
    case 10:
        use_attr(s);  // the row a scroll brings in takes the current attribute
        line_down(s);
        screen_emit(s, "\n", 1);
        return;
    case 8:
        if (s.col > 1) {
            --s.col;
            screen_emit(s, "\b", 1);
        }
        return;
    case 7: screen_emit(s, "\a", 1); return;
    default: break;
    }
    if (blank_shown(s, byte)) {
        hold_back_blank(s);
    } else {
        use_attr(s);
        s.cells[s.row - 1][s.col - 1] = Cell{byte, s.attr};
        char utf8[4];
        screen_emit(s, utf8, cp852_to_utf8(byte, utf8));
    }
    if (++s.col > SCREEN_COLS) {
        // The program wraps, not the terminal: column 1 of the next row,
        // scrolling below row 25.
        drop_held_back(s);
        s.col = 1;
        line_down(s);
        screen_emit(s, "\r\n", 2);
    }
}

void screen_clear(Screen& s) {
    drop_held_back(s);
    s.shown = true;
    for (int r = 0; r < SCREEN_ROWS; ++r) blank_row(s, r);
    s.col = 1;
    s.row = 1;
    use_attr(s);
    emit_str(s, "\x1b[H\x1b[2J");
}

void screen_move(Screen& s, int col, int row) {
    if (col < 1 || col > SCREEN_COLS || row < 1 || row > SCREEN_ROWS) return;
    drop_held_back(s);
    s.col = col;
    s.row = row;
    char seq[16];
    screen_emit(s, seq, cursor_sequence(seq, col, row));
}

int cursor_sequence(char* out, int col, int row) {
    int n = 0;
    out[n++] = '\x1b';
    out[n++] = '[';
    n += put_decimal(out + n, row);
    out[n++] = ';';
    n += put_decimal(out + n, col);
    out[n++] = 'H';
    return n;
}

bool terminal_too_small(int cols, int rows) {
    return (cols > 0 && cols < SCREEN_COLS) || (rows > 0 && rows < SCREEN_ROWS);
}

int screen_restore_sequence(char* out, int col, int row) {
    int n = 0;
    for (const char* p = "\x1b[r\x1b[0m"; *p; ++p) out[n++] = *p;
    return n + cursor_sequence(out + n, col, row);
}
