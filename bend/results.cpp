#include "bend/results.h"

#include "console/console.h"
#include "console/write.h"
#include "report/report_file.h"
#include "runtime/bend_report_layout.h"

namespace {

void write_screen_block(Console& con, const PartResult& r) {
    write_field(con, "kat FIM= ", r.fim, 6, 3);
    write_text(con, " stopnia");
    write_line_end(con);
    write_field(con, "    R= ", r.R, 5, 1);
    write_field(con, "   m      S= ", r.S, 4, 1);
    write_text(con, " m");
    write_line_end(con);
    write_field(con, "    X= ", r.X, 5, 1);
    write_field(con, "   m      Y= ", r.Y, 4, 1);
    write_text(con, " m");
    write_line_end(con);
    write_field(con, "   XS= ", r.XS, 6, 2);
    write_field(con, " cm     YS= ", r.YS, 6, 2);
    write_text(con, " cm");
    write_line_end(con);
    write_field(con, "   XO= ", r.XO, 6, 2);
    write_field(con, " cm     YO= ", r.YO, 6, 2);
    write_text(con, " cm");
    write_line_end(con);
}

void write_report_section(ReportFile& rep, const PartResult& r) {
    write_line_end(rep);
    write_layout_line<PART_FIM>(rep, r.fim);
    write_layout_line<PART_R_S>(rep, r.R, r.S);
    write_layout_line<PART_X_Y>(rep, r.X, r.Y);
    write_layout_line<PART_XS_YS>(rep, r.XS, r.YS);
    // Past the first zone the offset point goes into the report too.
    if (r.past_zone1) write_layout_line<PART_XO_YO>(rep, r.XO, r.YO);
}

}  // namespace

void show_part_results(Console& con, ReportFile& report, const PartResult& r) {
    write_screen_block(con, r);
    open_section(report);
    write_report_section(report, r);
    close_section(report);
}
