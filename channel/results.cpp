#include "channel/results.h"

#include "console/console.h"
#include "console/write.h"
#include "report/report_file.h"

namespace {

void write_screen_rows(Console& con, const ChannelResult& r) {
    write_line_end(con);
    write_text(con, "   B  = ");
    write_fixed(con, r.B, 5, 2);
    write_text(con, "     m        H= ");
    write_fixed(con, r.H, 5, 2);
    write_text(con, "   m         b0 = ");
    write_fixed(con, r.b0, 5, 2);
    write_text(con, "     m");
    write_line_end(con);
    write_text(con, "   Hn = ");
    write_fixed(con, r.Hn, 5, 2);
    write_text(con, "     m        v= ");
    write_fixed(con, r.v, 5, 2);
    write_text(con, "   m/s       v0 = ");
    write_fixed(con, r.v0, 5, 2);
    write_text(con, "     m/s");
    write_line_end(con);
    write_text(con, "   Qr =  ");
    write_fixed(con, r.Qr, 7, 6);
    write_text(con, " kg/s     n=  ");
    write_fixed(con, r.n, 5, 4);
    write_text(con, "          Qr1 =  ");
    write_fixed(con, r.Qr1, 7, 6);
    write_text(con, " kg/s");
    write_line_end(con);
    write_text(con, "   Qrd=  ");
    write_fixed(con, r.Qrd, 5, 4);
    write_text(con, "   m3/dobe                      Qrd1=  ");
    write_fixed(con, r.Qrd1, 5, 4);
    write_text(con, "   m3/dobe");
    write_line_end(con);
}

// The results section, in code page 852: 0x86 is ć, 0x88 ł, 0x98 ś, 0xA9 ę.
void write_report_section(ReportFile& rep, const ChannelResult& r) {
    write_line_end(rep);
    write_text(rep, "  WYNIKI - koryto po regulacji");
    write_line_end(rep);
    write_line_end(rep);
    write_text(rep, "Szeroko\x98\x86 B  = ");
    write_fixed(rep, r.B, 5, 2);
    write_text(rep, " m G\x88\xA9" "boko\x98\x86 H = ");
    write_fixed(rep, r.H, 5, 2);
    write_text(rep, " m Szer. w dnie b0 = ");
    write_fixed(rep, r.b0, 5, 2);
    write_text(rep, " m");
    write_line_end(rep);
    write_text(rep, "Nape\x88nienie Hn = ");
    write_fixed(rep, r.Hn, 5, 2);
    write_text(rep, " m Pr\xA9" "d. \x98red.  v = ");
    write_fixed(rep, r.v, 5, 2);
    write_text(rep, " m/s Wsp. szorstk. n = ");
    write_fixed(rep, r.n, 5, 4);
    write_line_end(rep);
    write_text(rep, "Wydatki rumowiska Qr =  ");
    write_fixed(rep, r.Qr, 7, 6);
    write_text(rep, "  kg/s  Qr1 =  ");
    write_fixed(rep, r.Qr1, 7, 6);
    write_text(rep, " kg/s");
    write_line_end(rep);
    write_text(rep, "Qrd = ");
    write_fixed(rep, r.Qrd, 5, 4);
    write_text(rep, "    m3/dobe Qrd1 = ");
    write_fixed(rep, r.Qrd1, 5, 4);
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
