// The frame both programs share (console/program_frame.h): the screen lines,
// the dim credit, the info screen and the menu loop.
#include "console/program_frame.h"

#include "runtime/write.h"

void write_line(Console& con, std::string_view text) {
    write_text(con, text);
    write_line_end(con);
}

void write_menu_credit(Console& con) {
    move_cursor(con, 62, 25);
    dim_text(con);
    write_text(con, MENU_CREDIT);
    normal_text(con);
}

void show_info(Console& con, std::string_view title, InfoPrompt prompt) {
    clear_screen(con);
    write_line_end(con);
    write_line_end(con);
    write_line_end(con);
    write_line(con, title);
    write_line(con, "Metode opracowal zespol projektu KT-WOL");
    write_line(con, "Program napisal zespol projektu KT-WOL");
    write_line(con, "Polska, 2026");
    move_cursor(con, 62, 25);
    write_text(con, "Nacisnij Enter");
    if (prompt == InfoPrompt::line_end) write_line_end(con);
    wait_for_enter(con);
}
