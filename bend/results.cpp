#include "bend/results.h"

#include "console/console.h"
#include "console/write.h"
#include "report/report_file.h"

namespace {

void write_screen_block(Console& con, const PartResult& r) {
    write_text(con, "kat FIM= ");
    write_fixed(con, r.fim, 6, 3);
    write_text(con, " stopnia");
    write_line_end(con);
    write_text(con, "    R= ");
    write_fixed(con, r.R, 5, 1);
    write_text(con, "   m      S= ");
    write_fixed(con, r.S, 4, 1);
    write_text(con, " m");
    write_line_end(con);
    write_text(con, "    X= ");
    write_fixed(con, r.X, 5, 1);
    write_text(con, "   m      Y= ");
    write_fixed(con, r.Y, 4, 1);
    write_text(con, " m");
    write_line_end(con);
    write_text(con, "   XS= ");
    write_fixed(con, r.XS, 6, 2);
    write_text(con, " cm     YS= ");
    write_fixed(con, r.YS, 6, 2);
    write_text(con, " cm");
    write_line_end(con);
    write_text(con, "   XO= ");
    write_fixed(con, r.XO, 6, 2);
    write_text(con, " cm     YO= ");
    write_fixed(con, r.YO, 6, 2);
    write_text(con, " cm");
    write_line_end(con);
}

void write_report_section(ReportFile& rep, const PartResult& r) {
    write_line_end(rep);
    write_text(rep, "kat fim= ");
    write_fixed(rep, r.fim, 5, 3);
    write_text(rep, " stopnia");
    write_line_end(rep);
    write_text(rep, "R= ");
    write_fixed(rep, r.R, 5, 1);
    write_text(rep, " m");
    write_text(rep, "   S= ");
    write_fixed(rep, r.S, 4, 1);
    write_text(rep, " m");
    write_line_end(rep);
    write_text(rep, "   X= ");
    write_fixed(rep, r.X, 5, 1);
    write_text(rep, " m");
    write_text(rep, "  Y= ");
    write_fixed(rep, r.Y, 4, 1);
    write_text(rep, " m");
    write_line_end(rep);
    write_text(rep, "XS= ");
    write_fixed(rep, r.XS, 6, 2);
    write_text(rep, " cm      YS= ");
    write_fixed(rep, r.YS, 6, 2);
    write_text(rep, " cm");
    write_line_end(rep);
    if (r.past_zone1) {
        // Past the first zone the offset point goes into the report too.
        write_text(rep, "XO= ");
        write_fixed(rep, r.XO, 6, 2);
        write_text(rep, " cm      YO= ");
        write_fixed(rep, r.YO, 6, 2);
        write_text(rep, " cm");
        write_line_end(rep);
    }
}

}  // namespace

void show_part_results(Console& con, ReportFile& report, const PartResult& r) {
    write_screen_block(con, r);
    open_section(report);
    write_report_section(report, r);
    close_section(report);
}
