// SPDX-License-Identifier: MIT
// The sheets of a report (plot/report_sheets.h): each layout or design drawn,
// or left out with a note telling why.
#include "plot/report_sheets.h"

#include "plot/bend_plan.h"
#include "plot/channel_sheet.h"
#include "plot/drawn_text.h"
#include "plot/number_text.h"
#include "plot/paper.h"

namespace {

// The note for the layouts or sections past the most pages.
std::string past_most_pages(const char* what, int from, int count) {
    return what + std::to_string(from) + (from < count ? " to " + std::to_string(count) : "") +
           ": not drawn; one drawing holds at most " + std::to_string(MOST_PAGES) + " pages";
}

// The sheets of a bend report: one per layout with parts.
std::vector<Sheet> bend_sheets(const Report& report, const std::string& name,
                               std::vector<std::string>& notes) {
    std::vector<Sheet> sheets;
    int count = static_cast<int>(report.layouts.size());
    for (int k = 0; k < count; ++k) {
        if (sheets.size() == MOST_PAGES) {
            notes.push_back(past_most_pages("layouts ", k + 1, count));
            break;
        }
        const BendLayout& layout = report.layouts[static_cast<std::size_t>(k)];
        std::string which =
            "layout " + std::to_string(k + 1) + " (line " + std::to_string(layout.line) + ")";
        if (layout.parts.empty()) {
            notes.push_back(which + " has no parts; not drawn");
            continue;
        }
        BendPlan plan = plan_bend(layout, {name, k + 1, count});
        for (int n : plan.left_out)
            notes.push_back(which + ": part " + std::to_string(n) +
                            " steps back behind the angle reached before it; left off the plan");
        if (!plan.fits) {
            std::string largest = fixed_text(LARGEST_PAGE, 0);
            notes.push_back(which + ": " + plan.misfit + " does not fit on the largest sheet (" +
                            largest + " x " + largest + " mm); not drawn");
            continue;
        }
        sheets.push_back(std::move(plan.sheet));
    }
    return sheets;
}

// The sheets of a channel report: one per results section.
std::vector<Sheet> channel_sheets(const Report& report, const std::string& name,
                                  std::vector<std::string>& notes) {
    std::vector<Sheet> sheets;
    int count = static_cast<int>(report.designs.size());
    for (int k = 0; k < count; ++k) {
        if (sheets.size() == MOST_PAGES) {
            notes.push_back(past_most_pages("results sections ", k + 1, count));
            break;
        }
        const ChannelDesign& design = report.designs[static_cast<std::size_t>(k)];
        ChannelSheet cs = plan_channel(design, {name, k + 1, count});
        std::string which = "results section at line " + std::to_string(design.results.line);
        if (!cs.misfit.empty()) {
            notes.push_back(which + ": " + cs.misfit +
                            " does not fit on the sheet at any scale to 1:" +
                            fixed_text(SMALLEST_SCALE, 0) + "; not drawn");
            continue;
        }
        if (!cs.drawable) {
            notes.push_back(which +
                            ": the cross-sections have no real shape (a depth of 0 or less, "
                            "or a negative width or bank slope); not drawn");
            continue;
        }
        sheets.push_back(std::move(cs.sheet));
    }
    return sheets;
}

}  // namespace

std::vector<Sheet> report_sheets(const Report& report, const std::string& name,
                                 std::vector<std::string>& notes) {
    std::string shown = drawn_text(name);
    return report.kind == ReportKind::bend ? bend_sheets(report, shown, notes)
                                           : channel_sheets(report, shown, notes);
}
