// SPDX-License-Identifier: MIT
// The frame both programs share around their own screens: a screen line, the
// dim credit of the menu, the info screen and the menu loop.
#pragma once

#include <string_view>

#include "console/console.h"

// The credit line of the menu: 17 characters, dim, at column 62 of row 25.
inline constexpr std::string_view MENU_CREDIT = "(c) zespol KT-WOL";

// The text and a line end.
void write_line(Console& con, std::string_view text);

// The credit at its place, dim, then normal text again; the cursor stays
// behind it.
void write_menu_credit(Console& con);

// The Enter prompt of the info screen, at column 62 of row 25: channel ends
// it with a line end (the screen scrolls by one row), bend does not.
enum class InfoPrompt { line_end, no_line_end };

// Option i: the program's title line and the credits on a cleared screen,
// then the Enter prompt and the wait for Enter.
void show_info(Console& con, std::string_view title, InfoPrompt prompt);

// What an option tells the menu loop: draw the menu again, or end (k).
enum class MenuChoice { again, end };

// The menu loop: every pass draws the menu, reads the option and runs it,
// until an option ends the program.
template <class Program>
void run_menu(Program& program, void (*draw_menu)(Console&),
              MenuChoice (*run_option)(Program&, int option)) {
    Console& con = *program.con;
    do draw_menu(con);
    while (run_option(program, read_menu_option(con)) == MenuChoice::again);
}
