// The frame both programs share around their own screens: a screen line, the
// dim credit of the menu, the info screen and the menu loop.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>
#include <type_traits>
#include <utility>

#include "console/console.h"
#include "report_format/input_table.h"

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

// One value of an option, by row K of the program's table of values: its
// prompt written and its value read (a number, or an integer for an integer
// field) into the record.  Nothing for a row of another option.
template <const auto& rows, std::size_t K, char option, class Record>
[[gnu::always_inline]] inline void ask_input(Console& con, Record& record) {
    constexpr const auto& row = rows[K];
    if constexpr (row.option == option) {
        write_text(con, row.prompt);
        if constexpr (row.whole != nullptr)
            record.*row.whole =
                kept_whole<std::remove_cvref_t<decltype(record.*row.whole)>>(read_integer(con));
        else
            record.*row.real = kept_number(row.unit, read_number(con));
    }
}

// The values an option asks, each row of the option in the table's order.
// The rows are walked at compile time, so that every value is read by a
// call of its own: a word that is no number stops the program at a location
// of its own for each prompt.
template <const auto& rows, char option, class Record>
void ask_inputs(Console& con, Record& record) {
    constexpr std::size_t n = std::tuple_size_v<std::remove_cvref_t<decltype(rows)>>;
    [&]<std::size_t... K>(std::index_sequence<K...>) {
        (ask_input<rows, K, option>(con, record), ...);
    }
    (std::make_index_sequence<n>{});
}
