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
#include "channel/inputs.h"
#include "channel/report_sections.h"
#include "channel/results.h"
#include "console/console.h"
#include "console/program_frame.h"
#include "report/report_file.h"
#include "runtime/command_line.h"
#include "runtime/fatal_stop.h"
#include "runtime/write.h"

namespace {

// Option b returns to the menu this long after Bp has been typed.
constexpr std::uint16_t BP_PAUSE_MS = 120;

struct Program {
    Console* con;
    ReportFile report;
    ChannelData data;
    ChannelResult result;
    char student[STUDENT_NAME_MAX];
    int student_len;
};

void write_title(Console& con) {
    write_line(con, "                              Program KT-WOL");
    write_line(con, "                  Projektowanie  przekroju  poprzecznego");
    write_line(con, "              normalnego przy zalozeniu, ze parametr Akl=const");
}

void start_up(Program& p) {
    Console& con = *p.con;
    clear_screen(con);
    write_line(con, "Autorzy programu: zespol projektu KT-WOL");
    write_line(con, "Modyfikacja programu: zespol projektu KT-WOL");
    write_line_end(con);
    write_line_end(con);
    write_title(con);
    write_line_end(con);
    write_line_end(con);
    write_line_end(con);
    write_text(con, "Podaj nazwe zbioru wynik\xA2w:");
    char name[REPORT_NAME_TYPED_MAX];
    int n = read_text(con, name, REPORT_NAME_TYPED_MAX);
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
    write_line(con, "                           opcje");
    write_line(con, "                   dane m1,p           p");
    write_line(con, "                   dane glowne         d");
    write_line(con, "                   zalozenie Bp        b");
    write_line(con, "                   obliczenia          o");
    write_line(con, "                   info                i");
    write_line(con, "                   koniec              k");
    write_menu_credit(con);
    move_cursor(con, 1, 25);
    write_text(con, "wybierz opcje - ");
}

void option_stream_data(Program& p) {
    Console& con = *p.con;
    clear_screen(con);
    ask_inputs<CHANNEL_INPUT, 'p'>(con, p.data);
}

void option_info(Program& p) {
    show_info(*p.con, "          Program KT-WOL - przekroj normalny koryta regulowanego",
              InfoPrompt::line_end);
}

void option_main_data(Program& p) {
    Console& con = *p.con;
    ChannelData& d = p.data;
    clear_screen(con);
    write_text(con, "Nazwisko studenta:   ");
    p.student_len = read_text(con, p.student, STUDENT_NAME_MAX);
    open_section(p.report);
    write_channel_data_head(p.report, d,
                            std::string_view(p.student, static_cast<size_t>(p.student_len)));
    // The section stays open while the ten numbers are asked.
    ask_inputs<CHANNEL_INPUT, 'd'>(con, d);
    // ALFAd comes before ALFAr in the report although it is asked after it.
    write_channel_data_values(p.report, d);
    close_section(p.report);
}

void option_assumed_width(Program& p) {
    Console& con = *p.con;
    clear_screen(con);
    ask_inputs<CHANNEL_INPUT, 'b'>(con, p.data);
    pause_ms(con, BP_PAUSE_MS);
}

void option_compute(Program& p) {
    if (compute_channel(p.data, p.result)) show_channel_results(*p.con, p.report, p.result);
}

MenuChoice run_option(Program& p, int option) {
    switch (option) {
    case 'p': option_stream_data(p); break;
    case 'i': option_info(p); break;
    case 'd': option_main_data(p); break;
    case 'k': return MenuChoice::end;
    case 'b': option_assumed_width(p); break;
    case 'o': option_compute(p); break;
    default: break;  // anything else draws the menu again
    }
    return MenuChoice::again;
}

Program program;

}  // namespace

int main(int argc, char** argv) {
    if (int status = read_command_line(argc, argv, "channel", CHANNEL_HELP);
        status != START_DIALOGUE)
        return status;
    set_fatal_final_char('!');
    Program& p = program;
    p.con = &console_open("channel");
    start_up(p);
    run_menu(p, draw_menu, run_option);
    console_close(*p.con);
    return 0;
}
