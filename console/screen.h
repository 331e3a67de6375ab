// The 80 x 25 text screen the programs see: character cells with attribute
// bytes, the cursor, the current and the normal attribute.  Every change is
// also translated at once into the ECMA-48 bytes that draw it on a terminal;
// they gather in the screen's output buffer until the console writes them.
//
// From the first clear on, the cells are what the terminal shows.  A blank
// written over a cell that already holds a blank in the same attribute is
// then not sent again: a run of such blanks becomes a movement of the
// terminal's cursor (CSI n C, or the blanks themselves where that is shorter
// and the terminal draws with their attribute), kept at the end of the output
// buffer.  When a CR, a wrap, a cursor move or a clear follows at once, the
// movement is taken back, since that puts the cursor anew anyway.  The buffer
// can be written out at any moment: the terminal's cursor then stands where
// the model's does.
#pragma once

inline constexpr int SCREEN_COLS = 80;
inline constexpr int SCREEN_ROWS = 25;
inline constexpr int SCREEN_OUT_MAX = 16384;

// Attribute byte: bits 0-3 foreground (bit 3 high intensity), bits 4-6
// background, bit 7 blinking.  On the terminal the normal attribute is drawn
// in the terminal's default colours and a clear bit 3 as faint.
inline constexpr unsigned char ATTR_NORMAL = 0x0F;
inline constexpr unsigned char ATTR_BRIGHT = 0x08;

struct Cell {
    unsigned char ch;
    unsigned char attr;
};

struct Screen {
    Cell cells[SCREEN_ROWS][SCREEN_COLS];
    int col, row;          // the cursor, counted from 1
    unsigned char attr;    // current attribute
    unsigned char normal;  // normal attribute
    // Drawing on the terminal.
    char out[SCREEN_OUT_MAX];
    int out_len;
    int pen;     // the attribute the terminal draws with now; -1 unknown
    bool shown;  // the cells are what the terminal shows (after the first clear)
    // The blanks held back: the movement over them is out[skip_at] up to
    // out[skip_end]; it can still be changed or taken back while it ends the
    // buffer (skip_end == out_len and nothing emitted since).
    int skip_at, skip_end;  // skip_at -1: none
    int skip_cols;          // the columns moved over
    bool skip_blanks;       // the movement may be written as blanks
};

void screen_init(Screen& s, unsigned char normal);

// One byte at the cursor: a character in the current attribute, or one of
// the four codes that act: CR, LF, BS, BEL.
void screen_put(Screen& s, unsigned char byte);

void screen_clear(Screen& s);
// A position outside the screen leaves the cursor where it is.
void screen_move(Screen& s, int col, int row);

// Writes the sequence that puts the terminal's cursor at (col, row) into out
// (at most 16 bytes) and returns its length.
int cursor_sequence(char* out, int col, int row);

// What every implementation of the terminal (console/terminal.h) does with
// the screen alike:
// - a terminal known to be smaller than the screen cannot show it (a size
//   of 0 is unknown and taken to fit);
bool terminal_too_small(int cols, int rows);
// - at start the program's rows 1 to 25 become the scroll region, so that a
//   line feed on row 25 scrolls only those, also in a taller terminal;
inline constexpr char SCREEN_SETUP[] = "\x1b[1;25r";
// - at the end the full scroll region and plain attributes come back, and
//   the cursor goes where the screen shows it (the full scroll region sends
//   it home): the sequence into out (at most 32 bytes), its length returned.
int screen_restore_sequence(char* out, int col, int row);

// Bytes for the terminal, appended to the output buffer; the buffer is
// emptied by whoever writes it out.  Sequences are never split.
void screen_emit(Screen& s, const char* bytes, int n);
// Space left in the output buffer before it must be written out.
inline int screen_out_room(const Screen& s) { return SCREEN_OUT_MAX - s.out_len; }
