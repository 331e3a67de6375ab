// Arbitrary console operations on the screen model, the bytes it draws with
// fed to libvterm: the model and the emulator must always show the same 80 x
// 25 characters and the same cursor.  The emulator runs twice, with 25 rows
// and with 30, and in the taller one nothing below row 25 may ever be drawn.
// As the programs do at start, the scroll region is set to rows 1 to 25
// first.
//
// Input: the first byte gives the normal attribute (bit 7 cleared), then
// operations, one byte each, some with arguments:
//   0-6  put the byte that follows (any code, the acting ones included)
//   7    put a run: a count and a byte follow
//   8 CR, 9 LF, 10 BS, 11 BEL
//   12   clear the screen
//   13   move the cursor: column -1 to 82 and row -1 to 27 follow
//   14   dim text (bit 3 of the current attribute cleared)
//   15   normal text
// libvterm does not keep faint in its cells, so attributes are not compared.
#include <vterm.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "runtime/cp852.h"
#include "console/screen.h"

namespace {

struct Emulator {
    VTerm* vt;
    VTermScreen* vs;
    int rows;
};

Emulator emulator_open(int rows) {
    Emulator e{vterm_new(rows, SCREEN_COLS), nullptr, rows};
    vterm_set_utf8(e.vt, 1);
    e.vs = vterm_obtain_screen(e.vt);
    vterm_screen_reset(e.vs, 1);
    static const char scroll_region[] = "\x1b[1;25r";
    vterm_input_write(e.vt, scroll_region, sizeof scroll_region - 1);
    return e;
}

// The comparisons run on every input; their branches tell the fuzzer nothing
// about the model, so they are left out of its coverage.
#define NO_COVERAGE __attribute__((no_sanitize("coverage")))

NO_COVERAGE char32_t shown(const Emulator& e, int row, int col) {
    VTermScreenCell cell;
    vterm_screen_get_cell(e.vs, VTermPos{row - 1, col - 1}, &cell);
    return cell.chars[0] ? static_cast<char32_t>(cell.chars[0]) : U' ';
}

[[noreturn]] void fail(int step, const Emulator& e, const char* what, int row, int col) {
    std::fprintf(stderr, "operation %d, emulator of %d rows: %s (row %d, column %d)\n", step,
                 e.rows, what, row, col);
    std::abort();
}

void check_cursor(int step, const Screen& s, const Emulator& e) {
    VTermPos pos;
    vterm_state_get_cursorpos(vterm_obtain_state(e.vt), &pos);
    if (pos.row + 1 != s.row || pos.col + 1 != s.col)
        fail(step, e, "the cursor differs; the emulator's is", pos.row + 1, pos.col + 1);
}

NO_COVERAGE void check_cells(int step, const Screen& s, const Emulator& e) {
    for (int r = 1; r <= SCREEN_ROWS; ++r)
        for (int c = 1; c <= SCREEN_COLS; ++c)
            if (shown(e, r, c) != cp852_to_unicode(s.cells[r - 1][c - 1].ch))
                fail(step, e, "the character differs", r, c);
    for (int r = SCREEN_ROWS + 1; r <= e.rows; ++r)
        for (int c = 1; c <= SCREEN_COLS; ++c)
            if (shown(e, r, c) != U' ') fail(step, e, "drawn below the program's rows", r, c);
}

void draw(Screen& s, Emulator* emulators, int count) {
    for (int i = 0; i < count; ++i)
        vterm_input_write(emulators[i].vt, s.out, static_cast<std::size_t>(s.out_len));
    s.out_len = 0;
}

Screen s;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    screen_init(s, static_cast<unsigned char>(data[0] & 0x7F));
    Emulator emulators[2] = {emulator_open(SCREEN_ROWS), emulator_open(30)};

    std::size_t i = 1;
    auto arg = [&]() -> std::uint8_t { return i < size ? data[i++] : 0; };
    int step = 0;
    while (i < size) {
        ++step;
        std::uint8_t op = data[i++] % 16;
        bool compare_all = step % 16 == 0;
        switch (op) {
        case 7: {
            int count = arg();
            std::uint8_t byte = arg();
            for (int n = 0; n < count; ++n) {
                screen_put(s, byte);
                if (screen_out_room(s) < 64) draw(s, emulators, 2);
            }
            break;
        }
        case 8: screen_put(s, 13); break;
        case 9: screen_put(s, 10); break;
        case 10: screen_put(s, 8); break;
        case 11: screen_put(s, 7); break;
        case 12:
            // What the clear wipes out is compared first.
            for (Emulator& e : emulators) check_cells(step, s, e);
            screen_clear(s);
            break;
        case 13: {
            int col = arg() % 84 - 1;
            int row = arg() % 29 - 1;
            screen_move(s, col, row);
            break;
        }
        case 14: s.attr &= static_cast<unsigned char>(~ATTR_BRIGHT); break;
        case 15: s.attr = s.normal; break;
        default: screen_put(s, arg()); break;
        }
        draw(s, emulators, 2);
        for (Emulator& e : emulators) {
            check_cursor(step, s, e);
            if (compare_all) check_cells(step, s, e);
        }
    }
    for (Emulator& e : emulators) {
        check_cells(step, s, e);
        vterm_free(e.vt);
    }
    return 0;
}
