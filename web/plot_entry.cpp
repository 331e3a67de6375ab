// The drawings and the worked solution of the web page: the bytes of a
// report as the page holds them, the SVG of its latest design out, drawn by
// plot-report's drawing model and its SVG writer, and the HTML of the worked
// solution of its every design (solution/).
#include <emscripten/emscripten.h>

#include <string>
#include <string_view>
#include <vector>

#include "plot/report.h"
#include "plot/report_sheets.h"
#include "plot/svg_writer.h"
#include "solution/solution.h"

namespace {

// The last page plot-report would draw of the report; empty when there is
// none yet.
std::string latest_svg(std::string_view bytes, const std::string& name) {
    ReportReading reading = read_report(bytes);
    if (!reading.ok) return {};
    std::vector<std::string> notes;
    std::vector<Sheet> sheets = report_sheets(reading.report, name, notes);
    return sheets.empty() ? std::string() : svg_of_sheet(sheets.back());
}

std::string last_svg;
std::string last_solution;

}  // namespace

extern "C" {

// The SVG text (UTF-8, NUL-terminated) of the report's latest design, or an
// empty text; it stays valid until the next call.  name is the report's name
// as the program gave it, for the title block.
EMSCRIPTEN_KEEPALIVE const char* svg_of_report(const unsigned char* bytes, int length,
                                               const char* name) {
    std::string_view view(reinterpret_cast<const char*>(bytes),
                          length > 0 ? static_cast<std::size_t>(length) : 0);
    last_svg = latest_svg(view, name ? name : "");
    return last_svg.c_str();
}

// The HTML (UTF-8, NUL-terminated) of the worked solution of the report's
// design numbered design (1 the first; 0 every one, in the report's order,
// each in a section of its own: what plot-report --solution writes of it),
// or an empty text when the bytes are no report or hold no such design;
// valid until the next call.  name is the report's name, for the
// solution's title.
EMSCRIPTEN_KEEPALIVE const char* solution_of_report_html(const unsigned char* bytes, int length,
                                                         const char* name, int design) {
    std::string_view view(reinterpret_cast<const char*>(bytes),
                          length > 0 ? static_cast<std::size_t>(length) : 0);
    Solution s = solution_of_report(view, name ? name : "", design < 0 ? EVERY_DESIGN : design);
    bool designs = false;
    for (const SolutionItem& item : s.items) designs = designs || item.design;
    last_solution = s.ok && designs ? solution_html(s) : std::string();
    return last_solution.c_str();
}

// The report's designs, without computing them (solution_designs): the
// number of the latest on the first line, then each one's heading on a line
// of its own; an empty text when the bytes are no report or hold none.
// Valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* solution_designs_of_report(const unsigned char* bytes,
                                                            int length) {
    std::string_view view(reinterpret_cast<const char*>(bytes),
                          length > 0 ? static_cast<std::size_t>(length) : 0);
    SolutionDesigns d = solution_designs(view);
    last_solution.clear();
    if (d.latest > 0) {
        last_solution = std::to_string(d.latest);
        for (const std::string& h : d.headings) last_solution += "\n" + h;
    }
    return last_solution.c_str();
}
}
