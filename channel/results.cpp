#include "channel/results.h"

#include "console/console.h"
#include "console/write.h"
#include "report/report_file.h"
#include "runtime/channel_report_layout.h"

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

// The results section: an empty line, the heading, an empty line, the four
// result lines and three empty lines.
void write_report_section(ReportFile& rep, const ChannelResult& r) {
    write_line_end(rep);
    write_layout_line<CHANNEL_RESULTS_HEADING>(rep);
    write_line_end(rep);
    write_layout_line<CHANNEL_RESULTS_B_H_B0>(rep, r.B, r.H, r.b0);
    write_layout_line<CHANNEL_RESULTS_HN_V_N>(rep, r.Hn, r.v, r.n);
    write_layout_line<CHANNEL_RESULTS_QR>(rep, r.Qr, r.Qr1);
    write_layout_line<CHANNEL_RESULTS_QRD>(rep, r.Qrd, r.Qrd1);
    write_line_end(rep);
    write_line_end(rep);
    write_line_end(rep);
}

}  // namespace

void show_channel_results(Console& con, ReportFile& report, const ChannelResult& r) {
    clear_screen(con);
    write_screen_rows(con, r);
    open_section(report);
    write_report_section(report, r);
    close_section(report);
    // The prompt only once the section is safely in the file.
    write_text(con, "                         Nacisnij  >>> ENTER <<<");
    write_line_end(con);
    wait_for_enter(con);
}
