// bend: a river bend laid out along a cosine curve by the automatic method.
//
// Report name, menu loop; options d (rm and l, scale, sm and fm, with their
// report sections), c (step counts), o (the layout part by part), i (info),
// k (end).
#include <cstdint>
#include <string_view>

#include "bend/bend.h"
#include "bend/help.h"
#include "bend/report_sections.h"
#include "bend/results.h"
#include "console/console.h"
#include "report/report_file.h"
#include "runtime/command_line.h"
#include "runtime/fatal_stop.h"
#include "runtime/write.h"

namespace {

// The credit line of the menu: 17 characters, dim, at column 62 of row 25.
constexpr std::string_view MENU_CREDIT = "(c) zespol KT-WOL";

struct Program {
    Console* con;
    ReportFile report;
    BendData data;
    BendState state;
    bool exit_flag;
};

void line(Console& con, std::string_view text) {
    write_text(con, text);
    write_line_end(con);
}

void start_up(Program& p) {
    Console& con = *p.con;
    clear_screen(con);
    set_bend_defaults(p.data);
    p.exit_flag = false;
    move_cursor(con, 1, 23);
    write_text(con, " Nazwa zbioru wynik\xA2w:");
    // The report always lies on drive c: with the extension .txt.
    char path[2 + 8 + 4];
    int n = 0;
    path[n++] = 'c';
    path[n++] = ':';
    n += read_text(con, path + n, 8);
    for (char c : std::string_view(".txt")) path[n++] = c;
    create_report(p.report, std::string_view(path, static_cast<size_t>(n)), &con);
}

void draw_menu(Console& con) {
    clear_screen(con);
    move_cursor(con, 62, 25);
    dim_text(con);
    write_text(con, MENU_CREDIT);
    normal_text(con);
    move_cursor(con, 21, 3);
    line(con, "program do obliczanie parametrow");
    move_cursor(con, 25, 4);
    line(con, "krzywej kosinusoidalnej");
    line(con, "                          metoda  automatyczna");
    write_line_end(con);
    write_line_end(con);
    line(con, "                                opcje");
    write_line_end(con);
    line(con, "                     dane - rm oraz l                d");
    line(con, "                     ilosc przedzialow w czesciach   c");
    line(con, "                     obliczenia                      o");
    line(con, "                     info                            i");
    line(con, "                     koniec                          k");
    move_cursor(con, 1, 25);
    write_text(con, "wybierz opcje - ");
}

std::uint8_t read_count(Console& con) { return step_count_from_typed(read_integer(con)); }

void option_step_counts(Program& p) {
    Console& con = *p.con;
    clear_screen(con);
    line(con, "          Zwykle jest a=5,b=5,c=5");
    write_line_end(con);
    write_text(con, "Ilosc przedzialow a w 1-szej czesci :  ");
    p.data.a = read_count(con);
    write_text(con, "  -        -      b w 2-giej   -    :  ");
    p.data.b = read_count(con);
    write_text(con, "  -        -      c w 3-ciej   -    :  ");
    p.data.c = read_count(con);
}

void option_info(Program& p) {
    Console& con = *p.con;
    clear_screen(con);
    write_line_end(con);
    write_line_end(con);
    write_line_end(con);
    line(con, "          Luk kosinusoidalny - wytyczanie metoda automatyczna");
    line(con, "Metode opracowal zespol projektu KT-WOL");
    line(con, "Program napisal zespol projektu KT-WOL");
    line(con, "Polska, 2026");
    move_cursor(con, 62, 25);
    write_text(con, "Nacisnij Enter");
    wait_for_enter(con);
}

void read_bend_data(Program& p) {
    Console& con = *p.con;
    ReportFile& rep = p.report;
    clear_screen(con);
    write_text(con, "promien minimalny  rm=  ");
    p.data.rm = read_number(con);
    write_text(con, "dlugosc zakola      l=  ");
    p.data.l = read_number(con);
    open_section(rep);
    write_bend_data(rep, p.data);
    close_section(rep);
}

void option_bend_data(Program& p) {
    Console& con = *p.con;
    ReportFile& rep = p.report;
    clear_screen(con);
    read_bend_data(p);
    write_text(con, "skala  1:sk     = 1 :   ");
    p.data.sk = 2000;
    write_integer(con, p.data.sk, 4);
    write_line_end(con);
    open_section(rep);
    write_bend_scale(rep, p.data);
    close_section(rep);
    reset_bend_state(p.data, p.state);
    write_field(con, "sm=  ", p.state.sm, 6, 3);
    write_text(con, " m");
    write_field(con, "           fm=", p.state.fm, 10, 7);
    write_text(con, " stopni");
    write_line_end(con);
    open_section(rep);
    write_bend_sm_fm(rep, p.state);
    close_section(rep);
    line(con, "nacisnij ENTER");
    wait_for_enter(con);
}

void option_compute(Program& p) {
    choose_step_counts(p.data, p.state);
    while (!p.state.last_part) {
        PartResult r = next_part(p.data, p.state);
        show_part_results(*p.con, p.report, r);
    }
}

void run_option(Program& p, int option) {
    switch (option) {
    case 'k': p.exit_flag = true; break;
    case 'c': option_step_counts(p); break;
    case 'i': option_info(p); break;
    case 'd': option_bend_data(p); break;
    case 'o': option_compute(p); break;
    default: break;  // anything else draws the menu again
    }
}

Program program;

}  // namespace

int main(int argc, char** argv) {
    if (int status = read_command_line(argc, argv, "bend", BEND_HELP); status != START_DIALOGUE)
        return status;
    set_fatal_final_char('.');
    Program& p = program;
    p.con = &console_open("bend");
    Console& con = *p.con;
    start_up(p);
    do {
        draw_menu(con);
        run_option(p, read_menu_option(con));
    } while (!p.exit_flag);
    console_close(con);
    return 0;
}
