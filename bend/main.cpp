// bend: a river bend laid out along a cosine curve by the automatic method.
//
// Report name, menu loop; options d (rm and l, scale, sm and fm, with their
// report sections), c (step counts), o (the layout part by part), i (info),
// k (end).
#include <cstdint>
#include <string_view>

#include "bend/bend.h"
#include "bend/help.h"
#include "bend/inputs.h"
#include "bend/report_sections.h"
#include "bend/results.h"
#include "console/console.h"
#include "console/program_frame.h"
#include "report/report_file.h"
#include "runtime/command_line.h"
#include "runtime/fatal_stop.h"
#include "runtime/write.h"

namespace {

struct Program {
    Console* con;
    ReportFile report;
    BendData data;
    BendState state;
};

void start_up(Program& p) {
    Console& con = *p.con;
    clear_screen(con);
    set_bend_defaults(p.data);
    move_cursor(con, 1, 23);
    write_text(con, " Nazwa zbioru wynik\xA2w:");
    // The report always lies on drive c: with the extension .txt.
    constexpr std::string_view drive = "c:", extension = ".txt";
    char path[drive.size() + REPORT_NAME_TYPED_MAX + extension.size()];
    int n = 0;
    for (char c : drive) path[n++] = c;
    n += read_text(con, path + n, REPORT_NAME_TYPED_MAX);
    for (char c : extension) path[n++] = c;
    create_report(p.report, std::string_view(path, static_cast<size_t>(n)), &con);
}

void draw_menu(Console& con) {
    clear_screen(con);
    write_menu_credit(con);
    move_cursor(con, 21, 3);
    write_line(con, "program do obliczanie parametrow");
    move_cursor(con, 25, 4);
    write_line(con, "krzywej kosinusoidalnej");
    write_line(con, "                          metoda  automatyczna");
    write_line_end(con);
    write_line_end(con);
    write_line(con, "                                opcje");
    write_line_end(con);
    write_line(con, "                     dane - rm oraz l                d");
    write_line(con, "                     ilosc przedzialow w czesciach   c");
    write_line(con, "                     obliczenia                      o");
    write_line(con, "                     info                            i");
    write_line(con, "                     koniec                          k");
    move_cursor(con, 1, 25);
    write_text(con, "wybierz opcje - ");
}

void option_step_counts(Program& p) {
    Console& con = *p.con;
    clear_screen(con);
    write_line(con, "          Zwykle jest a=5,b=5,c=5");
    write_line_end(con);
    ask_inputs<BEND_INPUT, 'c'>(con, p.data);
}

void option_info(Program& p) {
    show_info(*p.con, "          Luk kosinusoidalny - wytyczanie metoda automatyczna",
              InfoPrompt::no_line_end);
}

void read_bend_data(Program& p) {
    Console& con = *p.con;
    ReportFile& rep = p.report;
    clear_screen(con);
    ask_inputs<BEND_INPUT, 'd'>(con, p.data);
    open_section(rep);
    write_bend_data(rep, p.data);
    close_section(rep);
}

void option_bend_data(Program& p) {
    Console& con = *p.con;
    ReportFile& rep = p.report;
    // The screen is cleared here and once more by read_bend_data: two clears
    // in a row, as the program has always sent them.
    clear_screen(con);
    read_bend_data(p);
    write_text(con, "skala  1:sk     = 1 :   ");
    p.data.sk = BEND_SCALE_SK;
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
    write_line(con, "nacisnij ENTER");
    wait_for_enter(con);
}

void option_compute(Program& p) {
    choose_step_counts(p.data, p.state);
    while (!p.state.last_part) {
        PartResult r = next_part(p.data, p.state);
        show_part_results(*p.con, p.report, r);
    }
}

MenuChoice run_option(Program& p, int option) {
    switch (option) {
    case 'k': return MenuChoice::end;
    case 'c': option_step_counts(p); break;
    case 'i': option_info(p); break;
    case 'd': option_bend_data(p); break;
    case 'o': option_compute(p); break;
    default: break;  // anything else draws the menu again
    }
    return MenuChoice::again;
}

Program program;

}  // namespace

int main(int argc, char** argv) {
    if (int status = read_command_line(argc, argv, "bend", BEND_HELP); status != START_DIALOGUE)
        return status;
    set_fatal_final_char('.');
    Program& p = program;
    p.con = &console_open("bend");
    start_up(p);
    run_menu(p, draw_menu, run_option);
    console_close(*p.con);
    return 0;
}
