// The drawings of the web page: the bytes of a report as the page holds them,
// the SVG of its latest design out, drawn by plot-report's drawing model and
// its SVG writer.
#include <emscripten/emscripten.h>

#include <string>
#include <string_view>

#include "plot/bend_plan.h"
#include "plot/channel_sheet.h"
#include "plot/report.h"
#include "plot/svg_writer.h"

namespace {

// The last design of the report that can be drawn: the bend's last layout
// with parts on a page of at most the largest size, the channel's last
// results section with a real shape.  Empty when there is none yet.
std::string latest_svg(std::string_view bytes, const std::string& name) {
    ReportReading reading = read_report(bytes);
    if (!reading.ok) return {};
    const Report& report = reading.report;
    if (report.kind == ReportKind::bend) {
        int count = static_cast<int>(report.layouts.size());
        for (int k = count; k-- > 0;) {
            const BendLayout& layout = report.layouts[static_cast<std::size_t>(k)];
            if (layout.parts.empty()) continue;
            BendPlan plan = plan_bend(layout, {name, k + 1, count});
            if (plan.fits) return svg_of_sheet(plan.sheet);
        }
        return {};
    }
    int count = static_cast<int>(report.designs.size());
    for (int k = count; k-- > 0;) {
        ChannelSheet cs = plan_channel(report.designs[static_cast<std::size_t>(k)], {name, k + 1, count});
        if (cs.drawable) return svg_of_sheet(cs.sheet);
    }
    return {};
}

std::string last_svg;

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

}
