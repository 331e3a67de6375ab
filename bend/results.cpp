// The values of one part of the bend (bend/results.h): on the screen and,
// through bend's section writers, in the report.
#include "bend/results.h"

#include "bend/report_sections.h"
#include "console/console.h"
#include "report/report_file.h"
#include "runtime/write.h"

namespace {

// Shows one part's values on the screen first, then writes the same record as one report section,
// once for each part that option_compute takes from next_part.
void write_screen_block(Console& con, const PartResult& r) {
    write_field(con, "kat FIM= ", r.fim, 6, 3);
    write_text(con, " stopnia");
    write_line_end(con);
    write_field(con, "    R= ", r.R, 5, 1);
    // The label opens with the unit of the value before it, here the m of R.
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
    // The offset point is shown for every part, without testing past_zone1.
    write_field(con, "   XO= ", r.XO, 6, 2);
    write_field(con, " cm     YO= ", r.YO, 6, 2);
    write_text(con, " cm");
    write_line_end(con);
}

}  // namespace

void show_part_results(Console& con, ReportFile& report, const PartResult& r) {
    write_screen_block(con, r);
    // The section writer must run between the open and close calls.
    open_section(report);
    write_bend_part(report, r);
    close_section(report);
}
