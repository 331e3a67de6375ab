#include "channel/results.h"

#include "console/console.h"
#include "console/write.h"
#include "report/report_file.h"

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

// The results section, in code page 852: 0x86 is ć, 0x88 ł, 0x98 ś, 0xA9 ę.
void write_report_section(ReportFile& rep, const ChannelResult& r) {
    write_line_end(rep);
    write_text(rep, "  WYNIKI - koryto po regulacji");
    write_line_end(rep);
    write_line_end(rep);
    write_field(rep, "Szeroko\x98\x86 B  = ", r.B, 5, 2);
    write_field(rep, " m G\x88\xA9" "boko\x98\x86 H = ", r.H, 5, 2);
    write_field(rep, " m Szer. w dnie b0 = ", r.b0, 5, 2);
    write_text(rep, " m");
    write_line_end(rep);
    write_field(rep, "Nape\x88nienie Hn = ", r.Hn, 5, 2);
    write_field(rep, " m Pr\xA9" "d. \x98red.  v = ", r.v, 5, 2);
    write_field(rep, " m/s Wsp. szorstk. n = ", r.n, 5, 4);
    write_line_end(rep);
    write_field(rep, "Wydatki rumowiska Qr =  ", r.Qr, 7, 6);
    write_field(rep, "  kg/s  Qr1 =  ", r.Qr1, 7, 6);
    write_text(rep, " kg/s");
    write_line_end(rep);
    write_field(rep, "Qrd = ", r.Qrd, 5, 4);
    write_field(rep, "    m3/dobe Qrd1 = ", r.Qrd1, 5, 4);
    write_text(rep, "  m3/dobe");
    write_line_end(rep);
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
