// The sheets of a report (plot/report_sheets.h): each layout or design drawn,
// or left out with a note telling why.
#include "plot/report_sheets.h"

#include "messages/messages.h"
#include "plot/bend_plan.h"
#include "plot/channel_sheet.h"
#include "plot/drawn_text.h"
#include "plot/number_text.h"
#include "plot/paper.h"

namespace {

// The note for the layouts or sections past the most pages.
std::string past_most_pages(bool bend, int from, int count) {
    // `from` is the 1-based number of the first one left out and `count` is the total. With 9 in
    // the report, 7 gives the range "7 to 9", while 9 gives the wording for a single one, since
    // `from` equals `count`.
    std::string most = std::to_string(MOST_PAGES);
    if (from < count)
        return fill((bend ? tr("layouts %1 to %2: not drawn; one drawing holds at most %3 pages")
                          : tr("results sections %1 to %2: not drawn; one drawing holds at most "
                               "%3 pages")),
                    {std::to_string(from), std::to_string(count), most});
    return fill((bend ? tr("layout %1: not drawn; one drawing holds at most %2 pages")
                      : tr("results section %1: not drawn; one drawing holds at most %2 pages")),
                {std::to_string(from), most});
}

// The sheets of a bend report: one per layout with parts.
std::vector<Sheet> bend_sheets(const Report& report, const std::string& name,
                               std::vector<std::string>& notes) {
    std::vector<Sheet> sheets;
    int count = static_cast<int>(report.layouts.size());
    for (int k = 0; k < count; ++k) {
        // The limit counts sheets made, not layouts seen, so a skipped layout uses up no page.
        // Testing at the top of the pass means the note appears only when a further layout exists;
        // a report that exactly fills the limit gets none.
        if (sheets.size() == MOST_PAGES) {
            notes.push_back(past_most_pages(true, k + 1, count));
            break;
        }
        const BendLayout& layout = report.layouts[static_cast<std::size_t>(k)];
        std::string which =
            fill(tr("layout %1 (line %2)"), {std::to_string(k + 1), std::to_string(layout.line)});
        if (layout.parts.empty()) {
            notes.push_back(fill(tr("%1 has no parts; not drawn"), {which}));
            continue;
        }
        // The plan gets the layout's place in the report, not among the sheets: if layout 1 of 3
        // has no parts, the first sheet is still numbered 2 of 3.
        BendPlan plan = plan_bend(layout, {name, k + 1, count});
        // These notes come before the test of the fit, so a layout that is then refused can leave
        // both kinds.
        for (int n : plan.left_out)
            notes.push_back(fill(tr("%1: part %2 steps back behind the angle reached before it; "
                                    "left off the plan"),
                                 {which, std::to_string(n)}));
        if (!plan.fits) {
            std::string largest = fixed_text(LARGEST_PAGE, 0);
            notes.push_back(
                fill(tr("%1: %2 does not fit on the largest sheet (%3 x %3 mm); not drawn"),
                     {which, plan.misfit, largest}));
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
    // Counts designs only: read_channel_report makes none for a results section that has no data
    // section before it.
    int count = static_cast<int>(report.designs.size());
    for (int k = 0; k < count; ++k) {
        if (sheets.size() == MOST_PAGES) {
            notes.push_back(past_most_pages(false, k + 1, count));
            break;
        }
        const ChannelDesign& design = report.designs[static_cast<std::size_t>(k)];
        ChannelSheet cs = plan_channel(design, {name, k + 1, count});
        std::string which =
            fill(tr("results section at line %1"), {std::to_string(design.results.line)});
        // The misfit is tested first, so a design that fails both tests gets this note alone.
        if (!cs.misfit.empty()) {
            notes.push_back(
                fill(tr("%1: %2 does not fit on the sheet at any scale to 1:%3; not drawn"),
                     {which, cs.misfit, fixed_text(SMALLEST_SCALE, 0)}));
            continue;
        }
        if (!cs.drawable) {
            notes.push_back(fill(tr("%1: the cross-sections have no real shape (a depth of 0 or "
                                    "less, or a negative width or bank slope); not drawn"),
                                 {which}));
            continue;
        }
        sheets.push_back(std::move(cs.sheet));
    }
    return sheets;
}

}  // namespace

// Appends to `notes` in report order and leaves `report.notes` uncopied. The result may be empty:
// a bend report of two layouts without parts gives no sheet and two notes, so check before using a
// first sheet.
std::vector<Sheet> report_sheets(const Report& report, const std::string& name,
                                 std::vector<std::string>& notes) {
    std::string shown = drawn_text(name);
    return report.kind == ReportKind::bend ? bend_sheets(report, shown, notes)
                                           : channel_sheets(report, shown, notes);
}
