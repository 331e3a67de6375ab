// The results of option o (channel/results.h): the screen's rows, the report's
// results section and the wait for Enter.
#include "channel/results.h"

#include "channel/report_sections.h"
#include "console/console.h"
#include "report/report_file.h"
#include "runtime/write.h"

namespace {

void write_screen_rows(Console& con, const ChannelResult& r) {
    write_line_end(con);
    write_field(con, "   B  = ", r.B, 5, 2);
    write_field(con, "     m        H= ", r.H, 5, 2);
    write_field(con, "   m         b0 = ", r.b0, 5, 2);
    write_text(con, "     m");
    write_line_end(con);
    write_field(con, "   Hn = ", r.Hn, 5, 2);
    write_field(con, "     m        v= ", r.v, 5, 2);
    write_field(con, "   m/s       v0 = ", r.v0, 5, 2);
    write_text(con, "     m/s");
    write_line_end(con);
    write_field(con, "   Qr =  ", r.Qr, 7, 6);
    write_field(con, " kg/s     n=  ", r.n, 5, 4);
    write_field(con, "          Qr1 =  ", r.Qr1, 7, 6);
    write_text(con, " kg/s");
    write_line_end(con);
    write_field(con, "   Qrd=  ", r.Qrd, 5, 4);
    write_field(con, "   m3/dobe                      Qrd1=  ", r.Qrd1, 5, 4);
    write_text(con, "   m3/dobe");
    write_line_end(con);
}

}  // namespace

void show_channel_results(Console& con, ReportFile& report, const ChannelResult& r) {
    clear_screen(con);
    write_screen_rows(con, r);
    open_section(report);
    write_channel_results(report, r);
    close_section(report);
    // The prompt only once the section is safely in the file.
    write_text(con, "                         Nacisnij  >>> ENTER <<<");
    write_line_end(con);
    wait_for_enter(con);
}
