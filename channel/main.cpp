// channel: the normal cross-section of a regulated river channel, designed
// under the assumption that the parameter Akl stays constant.
//
// Start-up screen, report name, menu loop; options p (stream data), d (main
// data and its report section), b (assumed width), o (computation and
// results), i (info), k (end).
#include <cstdint>
#include <string_view>

#include "channel/channel.h"
#include "channel/help.h"
#include "channel/report_sections.h"
#include "channel/results.h"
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
    ChannelData data;
    ChannelResult result;
    char student[15];
    int student_len;
    bool exit_flag;
};

void line(Console& con, std::string_view text) {
    write_text(con, text);
    write_line_end(con);
}

void write_title(Console& con) {
    line(con, "                              Program KT-WOL");
    line(con, "                  Projektowanie  przekroju  poprzecznego");
    line(con, "              normalnego przy zalozeniu, ze parametr Akl=const");
}

void start_up(Program& p) {
    Console& con = *p.con;
    clear_screen(con);
    line(con, "Autorzy programu: zespol projektu KT-WOL");
    line(con, "Modyfikacja programu: zespol projektu KT-WOL");
    write_line_end(con);
    write_line_end(con);
    write_title(con);
    write_line_end(con);
    write_line_end(con);
    write_line_end(con);
    write_text(con, "Podaj nazwe zbioru wynik\xA2w:");
    char name[8];
    int n = read_text(con, name, 8);
    create_report(p.report, std::string_view(name, static_cast<size_t>(n)), &con);
    set_channel_defaults(p.data);
}

void draw_menu(Console& con) {
    clear_screen(con);
    write_line_end(con);
    write_line_end(con);
    write_title(con);
    write_line_end(con);
    write_line_end(con);
    write_line_end(con);
    line(con, "                           opcje");
    line(con, "                   dane m1,p           p");
    line(con, "                   dane glowne         d");
    line(con, "                   zalozenie Bp        b");
    line(con, "                   obliczenia          o");
    line(con, "                   info                i");
    line(con, "                   koniec              k");
    move_cursor(con, 62, 25);
    dim_text(con);
    write_text(con, MENU_CREDIT);
    normal_text(con);
    move_cursor(con, 1, 25);
    write_text(con, "wybierz opcje - ");
}

void option_stream_data(Program& p) {
    Console& con = *p.con;
    clear_screen(con);
    write_text(con, "          Liczba strumieni w korycie m1 = ");
    p.data.m1 = stream_count_from_typed(read_integer(con));
    write_text(con, "          Wskaznik porowatosci        p = ");
    p.data.p = read_number(con);
}

void option_info(Program& p) {
    Console& con = *p.con;
    clear_screen(con);
    write_line_end(con);
    write_line_end(con);
    write_line_end(con);
    line(con, "          Program KT-WOL - przekroj normalny koryta regulowanego");
    line(con, "Metode opracowal zespol projektu KT-WOL");
    line(con, "Program napisal zespol projektu KT-WOL");
    line(con, "Polska, 2026");
    move_cursor(con, 62, 25);
    line(con, "Nacisnij Enter");
    wait_for_enter(con);
}

void option_main_data(Program& p) {
    Console& con = *p.con;
    ChannelData& d = p.data;
    clear_screen(con);
    write_text(con, "Nazwisko studenta:   ");
    p.student_len = read_text(con, p.student, 15);
    open_section(p.report);
    write_channel_data_head(p.report, d, std::string_view(p.student, static_cast<size_t>(p.student_len)));
    // The section stays open while the ten numbers are asked.
    write_text(con, "Przeplyw                               [m3/s]    Q    = ");
    d.Q = read_number(con);
    write_text(con, "Spadek zwierciadla wody                [OO/o]    I    = ");
    d.I = slope_from_per_mille(read_number(con));
    write_text(con, "Predkosc srednia przed regulacja       [m/s]     v1   = ");
    d.v1 = read_number(con);
    write_text(con, "Szerokosc dna przed regulacja          [m]       b01  = ");
    d.b01 = read_number(con);
    write_text(con, "Glebokosc przed regulacja              [m]       H1   = ");
    d.H1 = read_number(con);
    write_text(con, "Nachylenie skarp                                 1:m  = 1: ");
    d.m = read_number(con);
    write_text(con, "Srednica rumowiska przed regulacja     [mm]      d1   = ");
    d.d1 = diameter_from_mm(read_number(con));
    write_text(con, "Parametr Akl                                     Akl  = ");
    d.Akl = read_number(con);
    write_text(con, "Wspolczynnik redukcyjny wydatku rumowiska        ALFAr= ");
    d.ALFAr = read_number(con);
    write_text(con, "Wspolczynnik redukcyjny srednicy rumowiska       ALFAd= ");
    d.ALFAd = read_number(con);
    // ALFAd comes before ALFAr in the report although it is asked after it.
    write_channel_data_values(p.report, d);
    close_section(p.report);
}

void option_assumed_width(Program& p) {
    Console& con = *p.con;
    clear_screen(con);
    write_text(con, "podac  Bp = ");
    p.data.Bp = read_number(con);
    pause_ms(con, 120);
}

void option_compute(Program& p) {
    if (compute_channel(p.data, p.result)) show_channel_results(*p.con, p.report, p.result);
}

void run_option(Program& p, int option) {
    switch (option) {
    case 'p': option_stream_data(p); break;
    case 'i': option_info(p); break;
    case 'd': option_main_data(p); break;
    case 'k': p.exit_flag = true; break;
    case 'b': option_assumed_width(p); break;
    case 'o': option_compute(p); break;
    default: break;  // anything else draws the menu again
    }
}

Program program;

}  // namespace

int main(int argc, char** argv) {
    if (int status = read_command_line(argc, argv, "channel", CHANNEL_HELP); status != START_DIALOGUE)
        return status;
    set_fatal_final_char('!');
    Program& p = program;
    p.con = &console_open("channel");
    Console& con = *p.con;
    start_up(p);
    do {
        p.exit_flag = false;
        draw_menu(con);
        run_option(p, read_menu_option(con));
    } while (!p.exit_flag);
    console_close(con);
    return 0;
}
