// A terminal emulator (libvterm) set up as the programs find their terminal:
// UTF-8, 80 columns, the scroll region limited to rows 1 to 25.  The screen
// tests feed it the bytes the screen model draws with and compare.
#pragma once

#include <vterm.h>

#include <string>

#include "runtime/cp852.h"
#include "console/screen.h"

struct Emulator {
    VTerm* vt;
    VTermScreen* vs;
    explicit Emulator(int rows = SCREEN_ROWS) {
        vt = vterm_new(rows, SCREEN_COLS);
        vterm_set_utf8(vt, 1);
        vs = vterm_obtain_screen(vt);
        vterm_screen_reset(vs, 1);
        feed("\x1b[1;25r");  // the program sets its scroll region first
    }
    ~Emulator() { vterm_free(vt); }
    Emulator(const Emulator&) = delete;
    Emulator& operator=(const Emulator&) = delete;
    void feed(const std::string& b) { vterm_input_write(vt, b.data(), b.size()); }
    VTermScreenCell cell(int row, int col) const {
        VTermScreenCell c;
        vterm_screen_get_cell(vs, VTermPos{row - 1, col - 1}, &c);
        return c;
    }
};

// Writes out what the model drew into the emulator and names every cell of
// the 80 x 25 screen and the cursor where the two differ; empty when the
// emulator shows what the model holds.
inline std::string show(Screen& s, Emulator& e) {
    e.feed(std::string(s.out, static_cast<size_t>(s.out_len)));
    s.out_len = 0;
    std::string differences;
    for (int r = 1; r <= SCREEN_ROWS; ++r)
        for (int c = 1; c <= SCREEN_COLS; ++c) {
            VTermScreenCell cell = e.cell(r, c);
            char32_t shown = cell.chars[0] ? cell.chars[0] : U' ';
            if (shown != cp852_to_unicode(s.cells[r - 1][c - 1].ch))
                differences += "cell " + std::to_string(c) + "," + std::to_string(r) + " ";
        }
    VTermPos pos;
    vterm_state_get_cursorpos(vterm_obtain_state(e.vt), &pos);
    if (pos.row + 1 != s.row || pos.col + 1 != s.col)
        differences +=
            "cursor at " + std::to_string(pos.col + 1) + "," + std::to_string(pos.row + 1);
    return differences;
}
